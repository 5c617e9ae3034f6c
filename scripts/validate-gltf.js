// Validates a .glb with the Khronos glTF validator and prints its report's counts as one JSON line:
//   node scripts/validate-gltf.js FILE.glb
// {"errors":0,"warnings":0,"infos":0,"hints":0,"messages":[...]} ; exit status 0 whatever it found,
// 2 when the file could not be validated at all.
const fs = require('fs');
const path = require('path');
const validator = require(path.join(__dirname, '..', '.tools', 'gltf-validator', 'node_modules', 'gltf-validator'));
const file = process.argv[2];
validator.validateBytes(new Uint8Array(fs.readFileSync(file)), { maxIssues: 50 })
  .then((report) => {
    const i = report.issues;
    console.log(JSON.stringify({
      errors: i.numErrors, warnings: i.numWarnings, infos: i.numInfos, hints: i.numHints,
      generator: report.info && report.info.generator,
      messages: i.messages.map((m) => `${m.severity} ${m.code} ${m.pointer || ''}: ${m.message}`),
    }));
  })
  .catch((e) => { console.error(String(e)); process.exit(2); });
