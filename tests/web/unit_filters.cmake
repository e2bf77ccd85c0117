# The unit tests left out under node (make web-test), by test binary: each needs something the
# browser build does not have.
# Starts the desktop's URL opener as a process.
set(STUNTWAY_WEB_SKIP_test_engine_core UrlOpener.TheAddressReachesTheOpenerAsOneArgumentUntouched)
# Kill a writer process midway (fork and SIGKILL).
set(STUNTWAY_WEB_SKIP_test_engine_store KeyValueStoreTest.EveryAcknowledgedSetSurvivesAKillMidStream
    KeyValueStoreTest.SetValueSurvivesSigkillRightAfterItReturns)
# Render through the EGL offscreen context; in the browser the page's canvas is the only target.
set(STUNTWAY_WEB_SKIP_test_engine_render RenderOffscreen.*)
# Runs the track tool's program.
set(STUNTWAY_WEB_SKIP_test_game_track TrackToolTest.TheProgramRunsFromTheCommandLine)
# Bit-exact hashes of road normals and tangents made with the desktop's maths library; the web
# build's (musl's) differs in the last bit of some results.
set(STUNTWAY_WEB_SKIP_test_game_track_mesh WarpExactTest.*)
# SDL's game pads in a browser read the page's navigator, which node does not have.
set(STUNTWAY_WEB_SKIP_test_engine_input InputTest.AVirtualSdlPadIsOpenedReadAndClosedOnHotPlug)
