// Unit tests under node: the process environment reaches getenv, as in a native test binary.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  Object.assign(ENV, process.env);
});
