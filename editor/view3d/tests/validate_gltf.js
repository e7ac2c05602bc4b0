// Runs the Khronos glTF validator over every .gltf file of a folder (the exports the view3d tests
// wrote) and fails when the validator is missing, the folder holds no glTF file, an expected file
// is missing or any file has an error.
//   node validate_gltf.js <validator module folder> <exports folder> [expected file names...]
'use strict';
const fs = require('fs');
const path = require('path');

const [moduleDir, exportDir, ...expected] = process.argv.slice(2);
if (!moduleDir || !exportDir) {
    console.error('usage: node validate_gltf.js <validator module folder> <exports folder> [expected files...]');
    process.exit(2);
}

let validator;
try {
    validator = require(path.resolve(moduleDir, 'gltf-validator'));
} catch (e) {
    console.error(`gltf-validator is not installed below ${moduleDir} (scripts/install-deps.sh installs it): ${e.message}`);
    process.exit(1);
}

let files = [];
try {
    files = fs.readdirSync(exportDir).filter((f) => f.endsWith('.gltf')).sort();
} catch (e) {
    console.error(`cannot read ${exportDir}: ${e.message}`);
    process.exit(1);
}
const missing = expected.filter((f) => !files.includes(f));
if (files.length === 0 || missing.length > 0) {
    console.error(`missing glTF files in ${exportDir}: ${missing.join(', ') || '(none at all)'}`);
    process.exit(1);
}

(async () => {
    let failed = 0;
    for (const f of files) {
        const bytes = new Uint8Array(fs.readFileSync(path.join(exportDir, f)));
        const report = await validator.validateBytes(bytes, { uri: f, maxIssues: 100 });
        const issues = report.issues;
        console.log(`${f}: ${issues.numErrors} errors, ${issues.numWarnings} warnings, ${issues.numInfos} infos`);
        for (const m of issues.messages) {
            if (m.severity <= 1)
                console.log(`  ${m.severity === 0 ? 'error' : 'warning'} ${m.code} ${m.pointer || ''}: ${m.message}`);
        }
        if (issues.numErrors > 0)
            ++failed;
    }
    process.exit(failed > 0 ? 1 : 0);
})().catch((e) => {
    console.error(e);
    process.exit(1);
});
