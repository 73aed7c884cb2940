/* The code that runs when mizuhane starts and ends, gathered in one place:
   the host maps the neighbours of each page touched at start, so code
   strewn over the program costs start-up memory. Added to the linker's own
   script (INSERT). A name that no longer matches only loses its place, so
   each name under an "ours:" comment must name a function of the program:
   the build checks it after every link. */

SECTIONS
{
  .text.start_up : {
    /* the C library's entry and the compiler's start and end files */
    *crt1.o(.text .text.*)
    *crti.o(.text .text.*)
    *crtbegin*.o(.text .text.*)
    KEEP (*(SORT_NONE(.fini)))
    /* static constructors and destructors, ours and the libraries' */
    *(.text.startup .text.startup.*)
    *(.text.exit .text.exit.*)
    *(.text.__tcf_*)
    /* ours: the usage text and the console it goes through */
    *(.text._ZN12_GLOBAL__N_116write_usage_text*)
    *(.text._Z13console_write*)
    *(.text._Z12console_utf8v)
    *(.text._ZN15platform_detail11console_out*)
    *(.text._ZN15platform_detail11put_console*)
    *(.text._ZN12_GLOBAL__N_19flush_out*)
    *(.text._ZN15platform_detail12write_output*)
    *(.text._Z11all_formatsv .text._Z14default_formatv)
    /* ours: the usage text's conversion for a UTF-8 console */
    *(.text._Z12sjis_to_utf8*)
    *(.text._ZN5cp9327to_utf8*)
    *(.text._Z11append_utf8*)
    /* ours: the console's language and encoding, chosen from the locale */
    *(.text._Z11locale_from*)
    *(.text._Z17environment_value*)
    *(.text._Z20console_set_encoding*)
    *(.text._ZN3msg12set_language*)
    *(.text._ZN3msg8languageEv)
    *(.text._ZNSt17_Function_handlerIFSt17basic_string_viewIcSt11char_traitsIcEEPKcEPS6_E*)
    /* ours: the handlers that remove an interrupted output's temporary */
    *(.text._ZN15platform_detail19catch_interruptions*)
    *(.text._ZN12_GLOBAL__N_121install_handlers_once*)
    /* the C++ runtime's and the SAT solver's start-up and exit calls */
    *(.text._ZNSt7__cxx1112basic_stringIcSt11char_traitsIcESaIcEED2Ev)
    *(.text._ZNSt6vectorIhSaIhEED2Ev .text._ZNSt6vectorIcSaIcEED2Ev)
    *(.text.__cxa_guard_acquire .text.__cxa_guard_release)
    *(.text._Znwm .text._Znam .text._ZdlPv .text._ZdlPvm)
    *(.text._ZSt11_Hash_bytesPKvmm)
    *(.text._ZN12_GLOBAL__N_113constant_init*)
    *libcadical.a:terminal.o(.text .text.*)
    *libc_nonshared.a:atexit.oS(.text)
    /* the cipher's start-up choice of code for this processor */
    *libnettle.a:cpuid.o(.text .text.*)
    /* the XML parser, whole: it is one section, and its static objects
       are made and unmade at start and exit */
    *libpugixml.a:*(.text .text.*)
  }
}
INSERT BEFORE .text;

/* The tables that start-up code reads, beside the program's own. */
SECTIONS
{
  .rodata.start_up ALIGN(CONSTANT (MAXPAGESIZE)) : {
    *libnettle.a:fat-x86_64.o(.rodata .rodata.*)
  }
}
INSERT BEFORE .rodata;

/* The archive reader, its decompressors and its cipher run only for an
   archive: kept apart, after the rest, they leave the code and tables that
   every run touches as close together as they were without them. */
SECTIONS
{
  .text.archives : {
    *libarchive.a:*(.text .text.*)
    *liblzma.a:*(.text .text.*)
    *libzstd.a:*(.text .text.*)
    *libbz2.a:*(.text .text.*)
    *libnettle.a:*(.text .text.*)
  }
}
INSERT AFTER .text;
SECTIONS
{
  .rodata.archives : {
    *libarchive.a:*(.rodata .rodata.*)
    *liblzma.a:*(.rodata .rodata.*)
    *libzstd.a:*(.rodata .rodata.*)
    *libbz2.a:*(.rodata .rodata.*)
    *libnettle.a:*(.rodata .rodata.*)
  }
}
INSERT AFTER .rodata;
