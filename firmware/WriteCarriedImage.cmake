# Writes the assembly that carries one image as resource 111, together with the image's SHA-256
# and whether it is the generated sample. Run at build time, so the digest is that of the very
# file linked in, and again whenever that file changes.
#
#   cmake -DIMAGE=file -DOUTPUT=file.S -DSAMPLE=0|1 [-DDIGEST=hex] -P WriteCarriedImage.cmake
#
# DIGEST replaces the computed digest; tests use it to build a program whose image does not
# match the digest it carries.
if(NOT DIGEST)
  file(SHA256 "${IMAGE}" DIGEST)
endif()
if(SAMPLE)
  set(sample 1)
else()
  set(sample 0)
endif()
string(REPLACE "\\" "\\\\" image_path "${IMAGE}")
string(REPLACE "\"" "\\\"" image_path "${image_path}")

file(WRITE "${OUTPUT}" "\
    .section .rodata.fdu_resource_111,\"a\",@progbits
    .balign 64
    .globl fdu_resource_111_begin
    .type fdu_resource_111_begin, @object
fdu_resource_111_begin:
    .incbin \"${image_path}\"
    .globl fdu_resource_111_end
    .type fdu_resource_111_end, @object
fdu_resource_111_end:

    .section .rodata.fdu_resource_111_facts,\"a\",@progbits
    .globl fdu_resource_111_sha256
    .type fdu_resource_111_sha256, @object
fdu_resource_111_sha256:
    .asciz \"${DIGEST}\"
    .globl fdu_resource_111_sample
    .type fdu_resource_111_sample, @object
fdu_resource_111_sample:
    .byte ${sample}

    .section .note.GNU-stack,\"\",@progbits
")
