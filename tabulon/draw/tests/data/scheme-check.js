// Measures every label and arrow of each level-scheme drawing on the page with getBBox and
// writes the verdict into the page: one line per problem, then a summary line. The drawings sit
// in <div class="scheme" data-name="..."> elements; the elements' own transforms (the upright
// labels) are applied to their boxes; nothing above them is transformed.
(function () {
  const problems = [];
  let drawings = 0, measured = 0;
  const eps = 0.01;
  function box(el) {
    const b = el.getBBox();
    let m = null;
    if (el.transform && el.transform.baseVal.numberOfItems > 0) m = el.transform.baseVal.consolidate().matrix;
    const pts = [[b.x, b.y], [b.x + b.width, b.y], [b.x, b.y + b.height], [b.x + b.width, b.y + b.height]]
      .map(([x, y]) => m ? [m.a * x + m.c * y + m.e, m.b * x + m.d * y + m.f] : [x, y]);
    const xs = pts.map(p => p[0]), ys = pts.map(p => p[1]);
    return {x0: Math.min(...xs), y0: Math.min(...ys), x1: Math.max(...xs), y1: Math.max(...ys)};
  }
  function what(el) {
    const cls = el.getAttribute('class') || el.tagName;
    return el.tagName === 'text' ? cls + " '" + el.textContent + "'" : cls;
  }
  for (const div of document.querySelectorAll('div.scheme')) {
    const name = div.getAttribute('data-name');
    const svg = div.querySelector('svg');
    drawings++;
    if (!svg) { problems.push(name + ': no svg'); continue; }
    const vb = svg.viewBox.baseVal;
    const items = [];
    for (const el of svg.querySelectorAll('text, path.arrow, line')) {
      const b = box(el);
      measured++;
      if (b.x0 < vb.x - eps || b.y0 < vb.y - eps || b.x1 > vb.x + vb.width + eps || b.y1 > vb.y + vb.height + eps)
        problems.push(name + ': outside the viewBox: ' + what(el) + ' ' + JSON.stringify(b));
      if (el.tagName !== 'line') items.push({el: el, b: b});
    }
    // Sweep along x: only boxes whose x ranges meet are compared.
    items.sort((p, q) => p.b.x0 - q.b.x0);
    const open = [];
    for (const it of items) {
      for (let k = open.length - 1; k >= 0; k--) if (open[k].b.x1 <= it.b.x0 + eps) open.splice(k, 1);
      for (const o of open) {
        const w = Math.min(o.b.x1, it.b.x1) - Math.max(o.b.x0, it.b.x0);
        const h = Math.min(o.b.y1, it.b.y1) - Math.max(o.b.y0, it.b.y0);
        if (w > eps && h > eps) problems.push(name + ': overlap: ' + what(o.el) + ' and ' + what(it.el));
      }
      open.push(it);
    }
    div.remove();  // keeps the dumped page small
  }
  const pre = document.createElement('pre');
  pre.id = 'verdict';
  pre.textContent = 'VERDICT-BEGIN\n' + problems.join('\n') + (problems.length ? '\n' : '') +
    'checked ' + drawings + ' drawing(s), ' + measured + ' element(s), ' + problems.length + ' problem(s)\nVERDICT-END';
  document.body.appendChild(pre);
})();
