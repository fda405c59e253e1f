import { render } from 'preact';
import { markWhileHidden } from '../shared/hidden-page';
import '../styles/tokens.css';
import './styles/index.css';
import { OverlayApp } from './OverlayApp';

markWhileHidden();
render(<OverlayApp />, document.getElementById('root')!);
