// An edit applied to a material file text: only the lines of the changed values change.

#include <gtest/gtest.h>

#include <string>

#include <PORA/MaterialTextMerge.h>

namespace {

/*! A file as a user keeps it: comments, own spacing and colour form, no acquisition id. */
const char * const FILE_TEXT =
	"K6MAPQX! 006.002\n"
	"; taken from the data sheet\n"
	"; second source line\n"
	"[IDENTIFICATION]\n"
	"  NAME          = en:Brick\n"
	"  COLOUR        = #d0c8a0\n"
	"\n"
	"[STORAGE_BASE_PARAMETERS]\n"
	"  RHO           = 1.5e3 kg/m3\n"
	"  CE            = 850 J/kgK\n"
	"\n"
	"[MOISTURE_STORAGE]\n"
	"  FUNCTION = Theta_l(RH)_de\n"
	"    0      0.5    1\n"
	"    0      0.01   0.3\n"
	"\n"
	"[MOISTURE_TRANSPORT]\n"
	"  [MODEL]\n"
	"    TYPE      = SERIAL_PARALLEL\n"
	"    SP_SP     = 0.5\n";

/*! What the writer gives for the material of that file (its own layout, its defaults). */
const char * const WRITTEN =
	"\n[IDENTIFICATION]\n"
	"  NAME                     = en:Brick\n"
	"  AQUISITION_ID            = -1\n"
	"  COLOUR                   = #ffd0c8a0\n"
	"\n"
	"[STORAGE_BASE_PARAMETERS]\n"
	"  RHO                      = 1500 kg/m3\n"
	"  CE                       = 850 J/kgK\n"
	"\n"
	"[MOISTURE_STORAGE]\n"
	"  FUNCTION                 = Theta_l(RH)_de\n"
	"    0     0.5     1\n"
	"    0     0.01    0.3\n"
	"\n"
	"[MOISTURE_TRANSPORT]\n"
	"  [MODEL]\n"
	"    TYPE                   = SERIAL_PARALLEL\n"
	"    SP_SP                  = 0.5\n";

/*! The text with one occurrence of a part replaced. */
std::string replaced(std::string text, const std::string & from, const std::string & to) {
	const std::size_t pos = text.find(from);
	EXPECT_NE(pos, std::string::npos) << from;
	if (pos != std::string::npos)
		text.replace(pos, from.size(), to);
	return text;
}

} // namespace


TEST(MaterialTextMerge, OnlyTheEditedLinesChange) {
	const std::string file = FILE_TEXT;
	const std::string written = WRITTEN;
	const struct {
		const char *	m_what;
		std::string		m_after;		// the writer's text of the edited material
		std::string		m_expected;		// the file afterwards; empty: the edit cannot be placed
	} cases[] = {
		{ "no change", written, file },
		{ "one parameter", replaced(written, "RHO                      = 1500", "RHO                      = 1234.5"),
		  replaced(file, "  RHO           = 1.5e3 kg/m3\n", "  RHO                      = 1234.5 kg/m3\n") },
		{ "a value in another unit", replaced(written, "850 J/kgK", "0.85 kJ/kgK"),
		  replaced(file, "  CE            = 850 J/kgK\n", "  CE                       = 0.85 kJ/kgK\n") },
		{ "a parameter removed", replaced(written, "  CE                       = 850 J/kgK\n", ""),
		  replaced(file, "  CE            = 850 J/kgK\n", "") },
		{ "a parameter added at the end of its section",
		  replaced(written, "  CE                       = 850 J/kgK\n",
			"  CE                       = 850 J/kgK\n  THETA_POR                = 0.3 m3/m3\n"),
		  replaced(file, "  CE            = 850 J/kgK\n", "  CE            = 850 J/kgK\n  THETA_POR                = 0.3 m3/m3\n") },
		{ "a function value", replaced(written, "0     0.01    0.3", "0     0.02    0.3"),
		  replaced(file, "  FUNCTION = Theta_l(RH)_de\n    0      0.5    1\n    0      0.01   0.3\n",
			"  FUNCTION                 = Theta_l(RH)_de\n    0     0.5     1\n    0     0.02    0.3\n") },
		{ "a model parameter", replaced(written, "SP_SP                  = 0.5", "SP_SP                  = 0.25"),
		  replaced(file, "    SP_SP     = 0.5", "    SP_SP                  = 0.25") },
		{ "a section the file does not have", written + "\n[HEAT_TRANSPORT]\n  FUNCTION = lambda(Theta_l)\n    0 1\n    1 2\n",
		  std::string() },
	};
	for (const auto & c : cases)
		EXPECT_EQ(c.m_expected, PORA::mergeEditedMaterialText(file, written, c.m_after)) << c.m_what;
}
