import { render } from 'preact';
import { markWhileHidden } from '../shared/hidden-page';
import '../styles/tokens.css';
import './styles/index.css';
import { StudioApp } from './StudioApp';

markWhileHidden();
render(<StudioApp />, document.getElementById('root')!);
