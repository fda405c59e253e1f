export function BrandTitle() {
  return (
    <div class="brand-title-row">
      <span class="brand-name">Vendaro</span>
      <span class="brand-version">v2.4</span>
    </div>
  );
}
