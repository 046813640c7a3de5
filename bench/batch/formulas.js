// The four outputs in doubles: a plain loop over standard input, written in
// pieces of 64 kB (faster than one array joined at the end).
const text = require("fs").readFileSync(0, "latin1");
const g = (x) => String(Number(x.toPrecision(15)));
let out = "";
for (let start = 0, end; (end = text.indexOf("\n", start)) >= 0; start = end + 1) {
  const [u, p, f, i] = text.slice(start, end).split("\t").map(Number);
  out += `${g(1.5 * u)}\t${g(1.45 * i)}\t${g((i / (u * 6.28 * p * f)) * 100000000)}\t${g(1.3 * u)}\n`;
  if (out.length > 65536) {
    process.stdout.write(out);
    out = "";
  }
}
process.stdout.write(out);
