# Tests that draw windows each run on an Xvfb of their own, through xvfb-run. Its -a takes the first
# display number without a lock file, so two such tests started at one moment by `ctest -j` can take
# the same number, and the second server fails to start: each test starts its search at a number of
# its own, ten apart.
set_property(GLOBAL PROPERTY TORVEX2_NEXT_DISPLAY 100)

# Sets `out` to the xvfb-run command line for one test, followed by any further xvfb-run options.
function(torvex2_virtual_display out)
  get_property(number GLOBAL PROPERTY TORVEX2_NEXT_DISPLAY)
  math(EXPR next "${number} + 10")
  set_property(GLOBAL PROPERTY TORVEX2_NEXT_DISPLAY ${next})
  set(${out} xvfb-run -a -n ${number} ${ARGN} PARENT_SCOPE)
endfunction()
