find_package(OpenSSL 3 REQUIRED)
if(TARGET mirova_encrypter AND TARGET packer_lib)
  mirova_bench(bench_encrypter SOURCES ${CMAKE_CURRENT_LIST_DIR}/EncrypterBench.cpp
               DEPS mirova_encrypter packer_lib engine_testing OpenSSL::Crypto)
endif()
