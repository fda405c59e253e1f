import { Sparkles } from 'lucide-preact';
import { Page } from '../controls/layout';
import { Switch } from '../controls/Switch';
import type { ConfigProps } from '../core-state';
import { SnippetsCard } from './SnippetsCard';
import { VocabularyCard } from './VocabularyCard';

export function DictionaryView({ config, onUpdateConfig }: ConfigProps) {
  const learner = config.hydrogenVocab;
  return (
    <Page title="Dictionary">
      <VocabularyCard
        vocabulary={config.customVocabulary}
        maxSize={learner.maxVocabularySize}
        onChange={(customVocabulary) => onUpdateConfig({ ...config, customVocabulary })}
      >
        <div class="hydrogen-mini-row">
          <div class="icon-label">
            <Sparkles size={14} class="ink-vermilion" />
            <span class="hydrogen-title">Auto-Learn English Words</span>
          </div>
          <Switch
            label="Auto-learn English words"
            on={learner.enabled}
            onChange={(enabled) =>
              onUpdateConfig({ ...config, hydrogenVocab: { ...learner, enabled } })
            }
          />
        </div>
      </VocabularyCard>
      <SnippetsCard
        snippets={config.snippets}
        onChange={(snippets) => onUpdateConfig({ ...config, snippets })}
      />
    </Page>
  );
}
