/*
 * Checks the report that KorMaterialErrorOrWarningDialog makes from the findings of a material
 * check. entryLine() turns one finding into a coloured line, checkResultsHtml() sorts the lines
 * into five sections and ends a section with a summary of what the calculation will use, and
 * showCheckResults() shows the report modally. finding() and valid() build the input, section()
 * cuts one section out of the HTML. The HTML is compared character by character, blanks and breaks
 * included, so a change of wording or spacing in the dialog must be repeated here.
 */
#include <gtest/gtest.h>

#include <QDialogButtonBox>
#include <QTextEdit>

#include <Panelo/Dialogs.h>
#include <PORA/Material.h>
#include <PORA/MaterialCheckEntry.h>
#include <ZEK/Parameter.h>

#include "KorMaterialErrorOrWarningDialog.h"

namespace {

typedef PORA::MaterialCheckEntry Entry;

/*! A finding: flags error and warning (warning together with error: potential error). */
Entry finding(bool error, bool warning, int code, int subject, int related = Entry::S_None, int condition = 3) {
	Entry e(error, warning, code);
	e.m_subject = subject;
	e.m_relatedSubject = related;
	// The condition shows only in the lines of potential errors: there 0 and 1 add a sentence of
	// their own, 3 adds "Unknown condition." and 7 adds nothing. Plain errors and warnings with
	// the default 3 carry no such text.
	e.m_detail = condition;
	// A marker: the report builds its text from code and subject, so these words must not turn up
	// in it. Findings with C_ValueOutOfRange are the exception, as their line carries the message.
	e.m_message = "never shown";
	return e;
}

// An entry with neither flag set counts as valid and is shown in black.
Entry valid(int subject) {
	return finding(false, false, Entry::C_Usable, subject);
}

/*! The text between "<p> <h2>heading</h2>" and "</p>" of one section. */
QString section(const QString & html, const QString & heading) {
	// The blank after the heading belongs to the start, so the returned text begins with the first
	// entry or summary.
	const QString start = "<p> <h2>" + heading + "</h2> ";
	const int from = html.indexOf(start);
	// A missing heading yields a text that matches no expectation, so the failure output tells
	// what went wrong.
	if (from < 0)
		return QString("(no section)");
	const int to = html.indexOf("</p>", from);
	// The blank before "</p>" stays in the result, which is why expected section texts end in one.
	// For an air transport section without entries the start is 27 characters long and "</p>"
	// follows at once, so the length is 27 - 27 = 0 and the result is empty.
	return html.mid(from + start.size(), to - from - start.size());
}

} // namespace


// Goes through the pieces of a line: colour and opening word from the two flags, then the
// subject's name, then the problem text chosen by code and related subject, then the condition of
// a potential error.
TEST(KorMaterialCheckReport, EntryLinesFollowSeverityProblemAndRelatedSubject) {
	struct Case {
		Entry		m_result;
		const char *m_line;
	};
	// Where no text fits, the line names the numbers: "Unhandled problem 17:20." is problem 17
	// with related subject 20. That happens when a problem has rows for certain related subjects
	// only and the given one is not among them. A subject without a name gives "Unknown
	// parameter." instead.
	const Case cases[] = {
		{ finding(false, true, 0, Entry::S_ThetalPC, Entry::S_ThetaEff),
		  "<font color=\"blue\">Warning in function Thetal(pc). First Thetal value is wrong. It should be Theta_Eff.</font color>" },
		{ finding(true, true, 6, Entry::S_ThetalRH, Entry::S_None, 1),
		  "<font color=\"orange\">Potential error in function Thetal(RH). Function is not monotonic. "
		  "Error when strict monotonic function check is switched on.</font color>" },
		{ finding(true, true, 6, Entry::S_ThetalRH, Entry::S_None, 3),
		  "<font color=\"orange\">Potential error in function Thetal(RH). Function is not monotonic. Unknown condition.</font color>" },
		{ finding(true, true, 6, Entry::S_ThetalRH, Entry::S_None, 7),
		  "<font color=\"orange\">Potential error in function Thetal(RH). Function is not monotonic. </font color>" },
		{ finding(false, true, 13, Entry::S_GaussModel),
		  "<font color=\"blue\">Warning in model GAUSS. This model is used in order to create a moisture storage function.</font color>" },
		// a problem of a subject without a detail for that related subject
		{ finding(true, false, 17, Entry::S_KindWaterTight, Entry::S_Dleff),
		  "<font color=\"red\">Error in flag WATER_TIGHT. Unhandled problem 17:20.</font color>" },
		{ finding(true, false, 16, Entry::S_Ce),
		  "<font color=\"red\">Error in base parameter cet (heat capacity). No value given.</font color>" },
		{ valid(Entry::S_KindVaporTight),
		  "<font color=\"black\">Valid flag VAPOR_TIGHT. Exists and is valid. No vapor transport will be calculated.</font color>" },
		// rows for one related subject, and the row for every other one
		{ finding(true, false, 6, Entry::S_MwuT, Entry::S_MoistureStorageFunction),
		  "<font color=\"red\">Error in function mwu(T). Function calculated from moisture storage function is not monotonic. "
		  "Create an own mwu(T) function.</font color>" },
		{ finding(true, false, 6, Entry::S_MwuT, Entry::S_ThetaEff),
		  "<font color=\"red\">Error in function mwu(T). Function is not monotonic.</font color>" },
		{ finding(true, false, 17, Entry::S_Kg, Entry::S_KindAirTight),
		  "<font color=\"red\">Error in base parameter Kg_dry (air permeability of dry material). "
		  "Material is air tight but base parameter is given.</font color>" },
		{ finding(true, false, 17, Entry::S_Kg, Entry::S_Lambda),
		  "<font color=\"red\">Error in base parameter Kg_dry (air permeability of dry material). "
		  "Material is not air tight but base parameter is smaller than 1.0e-20.</font color>" },
		// a related subject given where the row takes any
		{ finding(true, false, 8, Entry::S_LambdaT, Entry::S_Rho),
		  "<font color=\"red\">Error in function Lambda(T). Function not valid.</font color>" },
		// a row for one related subject only, without a row for the others
		{ finding(true, false, 0, Entry::S_LambdaThetal, Entry::S_Rho),
		  "<font color=\"red\">Error in function Lambda(Thetal). Unhandled problem 0:24.</font color>" },
		// subjects of a section without a text of their own
		{ finding(true, false, 8, Entry::S_VaporTransport),
		  "<font color=\"red\"> Unknown parameter.</font color>" },
		{ finding(true, true, 8, Entry::S_MoistureStorageFunction, Entry::S_None, 0),
		  "<font color=\"orange\"> Unknown parameter. Error when ice forming is switched on.</font color>" }
	};
	// The rows have no names, so a failure prints subject and problem number to find the row by.
	for (const Case & c : cases)
		EXPECT_EQ(KorMaterialErrorOrWarningDialog::entryLine(c.m_result), QString::fromUtf8(c.m_line))
			<< "subject " << c.m_result.m_subject << ", problem " << c.m_result.m_code;
}


// A value out of range is reported with the check's own text (the value and the limit, as the solver
// says it), not as an unhandled problem.
TEST(KorMaterialCheckReport, ValueOutOfRangeLinesCarryTheValueAndTheLimit) {
	// Everything else in this material is left at its defaults, so the check may report more than
	// the two values set here; the loop skips those findings.
	PORA::Material m;
	// Positive but far below the limit of 1e-20 that the line must name.
	m.m_paraTransport[PORA::Material::MP_LAMBDA] = ZEK::Parameter("LAMBDA", 1e-300, "W/mK");
	m.m_paraStorage[PORA::Material::MP_RHO] = ZEK::Parameter("RHO", 1e-300, "kg/m3");
	int lines = 0;
	for (const Entry & e : PORA::checkMaterial(m, true)) {
		if (e.m_code != Entry::C_ValueOutOfRange || (e.m_subject != Entry::S_Lambda && e.m_subject != Entry::S_Rho))
			continue;
		// Counted because the expectations sit inside the loop: if the check reported neither
		// value, they would never run and the test would pass without testing anything.
		++lines;
		const QString line = KorMaterialErrorOrWarningDialog::entryLine(e);
		EXPECT_FALSE(line.contains("Unhandled")) << line.toStdString();
		// The message goes into HTML, so it is compared in its escaped form.
		EXPECT_TRUE(line.contains(QString::fromStdString(e.m_message).toHtmlEscaped())) << line.toStdString();
		EXPECT_TRUE(line.contains("1e-300") && line.contains("1e-20")) << line.toStdString();
	}
	EXPECT_EQ(lines, 2);
	// a '<' of the text stays text in the report
	Entry lt = finding(true, false, Entry::C_ValueOutOfRange, Entry::S_Mew);
	// Replaces the marker text of finding(), since an out-of-range line shows the message itself.
	lt.m_message = "MEW (0.5 -) is < 1.";
	EXPECT_EQ(KorMaterialErrorOrWarningDialog::entryLine(lt),
			  "<font color=\"red\">Error in base parameter my_dry (water vapor diffusion resistance factor for dry material). "
			  "MEW (0.5 -) is &lt; 1.</font color>");
}


// Without findings the sections differ. Thermal storage, thermal transport and vapour transport
// fall back to their linear models, while moisture storage and liquid transport report an error
// because no valid function is known. Air transport has a heading but no summary.
TEST(KorMaterialCheckReport, EmptyListGivesHeadingsAndTheSummariesOfNothing) {
	const QString html = KorMaterialErrorOrWarningDialog::checkResultsHtml({});
	// Read as UTF-8 because of the µ in the vapour summary.
	EXPECT_EQ(html, QString::fromUtf8(
		"<html><body> "
		"<p> <h2>Thermal storage</h2> Linear approach by using cet and rho is used. </p> "
		"<p> <h2>Thermal transport</h2> Linear approach by using lambda dry and thermal conductivity of water. </p> "
		"<p> <h2>Moisture storage</h2> Error in moisture section. </p> "
		"<p> <h2>Moisture transport</h2> Error in liquid transport section.<br> "
		"Vapor transport by using linear model with µ_dry. </p> "
		"<p> <h2>Air transport</h2> </p> "
		"</body></html>"));
}


TEST(KorMaterialCheckReport, GroupsBySectionSeverityAndSubjectWithClosingBreaks) {
	// The list is sorted neither by severity nor by subject: the error for S_Ce stands before the
	// one for S_UT, and the report must turn them round. S_LgKl and S_KindAirTight belong to the
	// moisture and air transport sections, the other shown entries to thermal storage.
	const std::vector<Entry> results = {
		valid(Entry::S_Rho),
		finding(false, true, 16, Entry::S_Ce),
		finding(true, true, 8, Entry::S_UT, Entry::S_None, 0),
		finding(true, false, 16, Entry::S_Ce),
		finding(true, false, 8, Entry::S_UT),
		valid(Entry::S_KindAirTight),
		valid(Entry::S_LgKl),
		// never shown, and no influence on the summaries
		valid(Entry::S_MwuZeroEnd), finding(true, false, 16, 27), finding(true, false, 16, Entry::S_None)
	};
	const QString html = KorMaterialErrorOrWarningDialog::checkResultsHtml(results);

	// errors in subject order (3 before 23), then the potential error without its extra break,
	// the warning and the valid entry, each group closed by a break
	EXPECT_EQ(section(html, "Thermal storage"),
		"<font color=\"red\">Error in function U(T). Function not valid.</font color> <br> "
		"<font color=\"red\">Error in base parameter cet (heat capacity). No value given.</font color> <br> <br> "
		"<font color=\"orange\">Potential error in function U(T). Function not valid. "
		"Error when ice forming is switched on.</font color> <br> "
		"<font color=\"blue\">Warning in base parameter cet (heat capacity). No value given.</font color> <br> <br> "
		"<font color=\"black\">Valid base parameter rho (bulk density). Exists and is valid.</font color> <br> <br> "
		"Error in thermal storage section. ");
	// the valid group of moisture and air transport has no extra break
	EXPECT_EQ(section(html, "Moisture transport"),
		"<font color=\"black\">Valid function Kl(Thetal). Exists and is valid.</font color> <br> "
		"Liquid transport by using Kl(Thetal) function.<br> Vapor transport by using linear model with µ_dry. ");
	// Ends right after the entry's break, as this section gets no summary.
	EXPECT_EQ(section(html, "Air transport"),
		"<font color=\"black\">Valid flag AIR_TIGHT. Exists and is valid.</font color> <br> ");
	EXPECT_FALSE(html.contains("never shown"));
	// Subjects without a section are left out before a line is made, so not even the fallback text
	// of entryLine() appears.
	EXPECT_FALSE(html.contains("Unknown parameter"));
	// Ten findings less the three that are never shown leave seven, each with one font tag.
	EXPECT_EQ(html.count("<font"), 7);
}


// Each row pairs a list of findings with the summary it must lead to, showing which finding wins
// when several are present.
TEST(KorMaterialCheckReport, SummariesNameWhatTheCalculationUses) {
	struct Case {
		std::vector<Entry>	m_results;
		const char *		m_heading;
		const char *		m_summary;	///< the end of the section text
	};
	// Some precedence shown here: S_KindAir outranks a valid retention function, and an error in
	// S_Lambda suppresses the sentence on ice content although that function is valid. Temperature
	// and moisture dependence of the conductivity are merged into one sentence, and the ice
	// function adds a second.
	const Case cases[] = {
		// a valid u(T) wins even with the heat capacity missing
		{ { valid(Entry::S_UT), finding(true, false, 16, Entry::S_Ce) }, "Thermal storage", "Given u(T) function is used. " },
		{ { valid(Entry::S_Ce), valid(Entry::S_Rho) }, "Thermal storage", "Linear approach by using cet and rho is used. " },
		{ { valid(Entry::S_LambdaThetal), valid(Entry::S_LambdaT), valid(Entry::S_LambdaThetaIce) }, "Thermal transport",
		  "Thermal conductivity depends on moisture content and temperature. Separate function for dependence on ice content. " },
		{ { valid(Entry::S_LambdaT) }, "Thermal transport", "Thermal conductivity depends on temperature. " },
		{ { finding(true, false, 16, Entry::S_Lambda), valid(Entry::S_LambdaThetaIce) }, "Thermal transport",
		  "Error in thermal transport section. " },
		{ { valid(Entry::S_ThetalPC), valid(Entry::S_PCThetal), valid(Entry::S_MwuT) }, "Moisture storage",
		  "Moisture retention function will be used.<br> Reverse function is given.<br>Separate function for freezing point. " },
		{ { valid(Entry::S_ThetalPC) }, "Moisture storage",
		  "Moisture retention function will be used.<br>Reverse function will be calculated internally. " },
		{ { valid(Entry::S_KindAir), valid(Entry::S_ThetalPC) }, "Moisture storage",
		  "Material is air. Moisture storage will be calculated internally. " },
		{ { valid(Entry::S_GaussModel) }, "Moisture storage",
		  "Moisture retention will be calculated by using given GAUSS model parameter. " },
		{ { valid(Entry::S_LgDl), valid(Entry::S_LgKv) }, "Moisture transport",
		  "Liquid transport by using Dl(Thetal) function.<br> Vapor transport by using Kv(Thetal) function. " },
		// a water-tight material without liquid transport function
		{ { valid(Entry::S_KindWaterTight), finding(true, false, 16, Entry::S_Mew, Entry::S_LgKv) }, "Moisture transport",
		  "Error in liquid transport section.<br> Error in vapor transport section. " }
	};
	for (const Case & c : cases) {
		// The entry lines come before the summary, so only the end of the section is compared.
		const QString text = section(KorMaterialErrorOrWarningDialog::checkResultsHtml(c.m_results), c.m_heading);
		EXPECT_TRUE(text.endsWith(QString::fromUtf8(c.m_summary))) << text.toStdString();
	}
}


TEST(KorMaterialCheckReport, DialogShowsTheReportModally) {
	KorMaterialErrorOrWarningDialog dialog(nullptr);
	EXPECT_EQ(dialog.objectName(), QString("KorMaterialErrorOrWarningDialog"));
	EXPECT_EQ(dialog.windowTitle(), QString("Errors or Warnings in Material"));
	EXPECT_EQ(dialog.size(), QSize(801, 501));
	QDialogButtonBox * buttons = dialog.findChild<QDialogButtonBox*>("buttonBox");
	ASSERT_NE(buttons, nullptr);
	// Equality, not a test for one bit: a further standard button would fail too.
	EXPECT_EQ(buttons->standardButtons(), QDialogButtonBox::Ok);

	const std::vector<Entry> results = { finding(true, false, 8, Entry::S_UT) };
	int runs = 0;
	QString shown;
	// Stands in for the modal run, which would otherwise wait for a click. The report is read
	// here, while the dialog is up, and the captured locals are checked after showCheckResults()
	// returns.
	Panelo::Dialogs::hooks().exec = [&](QDialog & d) {
		++runs;
		// Plain text drops the tags, so the wording is compared here without colours and breaks.
		shown = d.findChild<QTextEdit*>("textEdit")->toPlainText();
		return int(QDialog::Accepted);
	};
	dialog.showCheckResults(results);
	// One call must open the dialog exactly once; zero would mean that the report was never shown
	// through the hook.
	EXPECT_EQ(runs, 1);
	EXPECT_TRUE(shown.contains("Error in function U(T). Function not valid.")) << shown.toStdString();
	EXPECT_TRUE(shown.contains("Air transport"));
}
