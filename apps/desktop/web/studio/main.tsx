import { render } from 'preact';
import '../styles/tokens.css';
import './styles/index.css';
import { StudioApp } from './StudioApp';

render(<StudioApp />, document.getElementById('root')!);
