// fontconfig keeps its configuration cache until process exit, which LeakSanitizer reports as
// a leak of the font library, not of ours.
extern "C" const char * __lsan_default_suppressions() {
	return "leak:libfontconfig.so\n";
}
