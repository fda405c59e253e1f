import { render } from 'preact';
import '../styles/tokens.css';
import './styles/index.css';
import { OverlayApp } from './OverlayApp';

render(<OverlayApp />, document.getElementById('root')!);
