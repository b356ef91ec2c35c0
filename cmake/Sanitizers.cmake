# AddressSanitizer and UndefinedBehaviorSanitizer for the whole tree; any UB report fails the run.
if(GP_SANITIZE)
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()
