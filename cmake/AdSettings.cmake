# The ad network's build settings become string literals in C++, so each must have its form
# before it is pasted in. A bad one stops the configuration with a message that names the
# setting, never its value (a bad value may be anything, something pasted into the wrong
# setting among them).
function(tb_check_ad_settings)
  set(problems "")
  foreach(setting TB_AD_APP_ID:14 TB_AD_APP_KEY:33 TB_AD_INTERSTITIAL_PLACEMENT:14
                  TB_AD_REWARDED_PLACEMENT:14 TB_AD_BANNER_PLACEMENT:14)
    string(REPLACE ":" ";" parts "${setting}")
    list(GET parts 0 name)
    list(GET parts 1 length)
    string(LENGTH "${${name}}" actual)
    string(REGEX MATCH "^[a-z0-9]*$" form "${${name}}")
    if(NOT actual EQUAL length OR NOT form STREQUAL "${${name}}")
      string(APPEND problems "\n  ${name} must be ${length} lower-case letters and digits")
    endif()
  endforeach()
  if(problems)
    message(FATAL_ERROR "Bad ad network settings:${problems}")
  endif()
endfunction()

# Checks the settings, then writes them into AdBuildConfig.h under `folder`.
function(tb_write_ad_build_config folder)
  tb_check_ad_settings()
  configure_file(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/AdBuildConfig.h.in ${folder}/AdBuildConfig.h @ONLY)
endfunction()
