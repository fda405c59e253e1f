import { castShadow } from '../cast-shadow';
import { BrandTitle } from '../controls/BrandTitle';
import { Page } from '../controls/layout';
import { BehaviourCard } from './BehaviourCard';
import { DeveloperCard } from './DeveloperCard';
import { GeneralCard, type GeneralCardProps } from './GeneralCard';
import { HotkeysCard } from './HotkeysCard';
import { HudCard } from './HudCard';

/** There is no Save button: every control saves as it is changed. */
export function SettingsView(props: GeneralCardProps) {
  return (
    <Page title="Settings">
      <HotkeysCard {...props} />
      <GeneralCard {...props} />
      <HudCard {...props} />
      <BehaviourCard {...props} />
      <DeveloperCard {...props} />
      <section ref={castShadow} class="card card-compact about-card">
        <BrandTitle />
        <span class="about-maker">by Orrin</span>
      </section>
    </Page>
  );
}
