// The four outputs in doubles: a plain loop over standard input.
const text = require("fs").readFileSync(0, "latin1");
const g = (x) => String(Number(x.toPrecision(15)));
const out = [];
for (const line of text.split("\n")) {
  if (line === "") continue;
  const [u, p, f, i] = line.split("\t").map(Number);
  out.push(`${g(1.5 * u)}\t${g(1.45 * i)}\t${g((i / (u * 6.28 * p * f)) * 100000000)}\t${g(1.3 * u)}\n`);
}
process.stdout.write(out.join(""));
