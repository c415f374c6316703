// The checks of a page test: each is said on its own line, a failed one on standard error,
// and the test's exit status says whether every one held.
export function checker(test) {
  let failures = 0;
  return {
    check(holds, what, detail = '') {
      const line = `${test}: ${holds ? '' : 'FAILED: '}${what}${detail ? ` (${detail})` : ''}`;
      if (holds) console.log(line);
      else {
        console.error(line);
        ++failures;
      }
    },
    exitStatus: () => (failures === 0 ? 0 : 1),
  };
}
