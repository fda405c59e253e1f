import { UiDefaultConfig } from '../defaults';
import { isUsable } from '../key-slots';
import type { HydrogenStatus, HydrogenSyncResult } from '../types';
import { LEARNER_TERMS } from './demo-data';
import type { PreviewStore } from './store';
import { delay } from './timers';

const RUN_MS = 320;
const TERMS_PER_RUN = 2;

/** A vocabulary learner that "discovers" a few fixed terms. */
export class PreviewLearner {
  private requestsToday = 0;
  private lastSyncedAt: string | null = null;
  private lastAddedTerms: string[] = [];
  private totalLearned = 0;

  constructor(private readonly store: PreviewStore) {}

  getHydrogenStatus(): HydrogenStatus {
    const { config, keyPool } = this.store.state;
    const { enabled, intervalMinutes, maxRequestsPerKeyPerDay, maxVocabularySize } = this.settings;
    const usable = keyPool.slots.filter(isUsable);
    return {
      enabled,
      intervalMinutes,
      maxRequestsPerKeyPerDay,
      vocabCount: config.customVocabulary.length,
      vocabLimit: maxVocabularySize,
      dailyRequestsUsed: this.requestsToday,
      dailyRequestsCapacity: usable.length * maxRequestsPerKeyPerDay,
      activeSlot: usable[0]?.slot ?? null,
      lastRunAt: this.lastSyncedAt,
      lastSyncedAt: this.lastSyncedAt,
      lastAddedTerms: this.lastAddedTerms,
      totalTermsLearned: this.totalLearned,
      lastError: null,
    };
  }

  async runHydrogenVocabSyncNow(): Promise<HydrogenSyncResult> {
    await delay(RUN_MS);
    const { config } = this.store.state;
    const known = new Set(config.customVocabulary.map((term) => term.toLowerCase()));
    const unknown = LEARNER_TERMS.filter((term) => !known.has(term.toLowerCase()));
    const addedTerms = unknown.slice(0, TERMS_PER_RUN);
    const customVocabulary = config.customVocabulary
      .concat(addedTerms)
      .slice(0, this.settings.maxVocabularySize);

    this.requestsToday += 1;
    this.lastSyncedAt = new Date().toISOString();
    if (addedTerms.length > 0) {
      this.lastAddedTerms = addedTerms;
      this.totalLearned += addedTerms.length;
      this.store.persistAndEmit('config', { ...config, customVocabulary });
    }
    this.store.persistAndEmit('hydrogen', this.getHydrogenStatus());
    return {
      addedTerms,
      usedSlot: 1,
      skippedReason: addedTerms.length > 0 ? null : 'All detected English terms already saved',
      vocabTotal: customVocabulary.length,
    };
  }

  /** An imported file may have left some of them out. */
  private get settings() {
    return { ...UiDefaultConfig.hydrogenVocab, ...this.store.state.config.hydrogenVocab };
  }
}
