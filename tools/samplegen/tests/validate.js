// Runs the Khronos glTF validator over the files given: node validate.js <node prefix> files...
// Prints one line per file and exits 1 when any file has an error.
const fs = require('fs');
const path = require('path');
const validator = require(process.argv[2] + '/node_modules/gltf-validator');
(async () => {
  let failed = 0;
  for (const f of process.argv.slice(3)) {
    const data = new Uint8Array(fs.readFileSync(f));
    const r = await validator.validateBytes(data, {maxIssues: 50, uri: path.basename(f)});
    const errs = r.issues.messages.filter(m => m.severity === 0);
    const warns = r.issues.messages.filter(m => m.severity === 1);
    console.log(path.basename(f), 'errors', r.issues.numErrors, 'warnings', r.issues.numWarnings);
    for (const m of errs.concat(warns).slice(0, 8)) console.log('   ', m.severity, m.code, m.pointer, m.message);
    if (r.issues.numErrors) failed++;
  }
  process.exit(failed ? 1 : 0);
})();
