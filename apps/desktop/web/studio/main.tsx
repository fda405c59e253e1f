import { render } from 'preact';
import { BackendBridge } from '../shared/bridge';
import { markWhileHidden } from '../shared/hidden-page';
import '../styles/tokens.css';
import './styles/index.css';
import { StudioApp } from './StudioApp';

markWhileHidden();
// The studio is hidden most of the day, and the core tells it of every status of every dictation
// and sends it the whole list of recordings after each, a little longer each time. Even unread,
// those left the pages' process, which the pill shares, holding more with every dictation.
BackendBridge.holdEventsWhileHidden();
render(<StudioApp />, document.getElementById('root')!);
