/*
 * Turns the findings of a material check into an HTML report and shows it in a dialog. The
 * findings are grouped by severity, section and subject, and each one becomes a coloured line
 * whose wording is looked up in constant tables by subject, problem code and related subject.
 * Below its lines, a section other than air transport gets a summary, worked out from the complete
 * list of findings and not from the grouped lines. The tables are indexed by the section and
 * severity enums, so enums and tables have to change together. Nothing is kept between two reports
 * except the text in the dialog.
 */
#include "KorMaterialErrorOrWarningDialog.h"
#include "ui_KorMaterialErrorOrWarningDialog.h"

#include <map>

#include <QCoreApplication>
#include <QStringList>

#include <Panelo/Dialogs.h>

namespace {

typedef PORA::MaterialCheckEntry Entry;

// Has to equal the context literal in the QT_TRANSLATE_NOOP marks. If the two differ, translate()
// finds no entry and returns the English source text.
const char * const CONTEXT = "KorMaterialErrorOrWarningDialog";

/*! Related-subject column of the detail table: the row applies whatever the related subject is,
	or to every related subject that has no row of its own. */
const int ANY_RELATED = -1;
// Both markers are compared like ordinary related subjects, so they must not coincide with a real
// one. OTHER_RELATED is tried last: for a subject and problem that also have an ANY_RELATED row,
// it is not reached.
const int OTHER_RELATED = -2;

/*! Sections of the report in their order; findings of other subjects are never shown. */
enum Section {
	// The values from here to AirTransport index HEADINGS and the rows of CLOSING_BREAK, and the
	// report runs through them in this order.
	ThermalStorage,
	ThermalTransport,
	MoistureStorage,
	MoistureTransport,
	AirTransport,
	NumSections,
	// Lies outside 0 to 4, the range the report loops over, so findings filed under it are grouped
	// but not printed. It must not be used as an index into the section tables.
	NoSection = 7
};

/*! Severity groups in the order in which a section lists them. */
enum Severity {
	// These values index COLOURS, PREFIXES, the columns of CLOSING_BREAK and the groups of the
	// report. A new severity needs an element in each of the three tables, in the same position.
	Error,
	PotentialError,
	Warning,
	Valid,
	NumSeverities
};

// Name of a subject as it continues a line: it follows a prefix such as "Error in " and closes
// with a period, after which the detail text begins.
struct SubjectText {
	int			m_subject;
	const char *m_text;
};

// One detail text with its key. Subject, problem and related subject must all match; m_problem is
// compared with the m_code of the finding.
struct DetailRow {
	int			m_subject;
	int			m_problem;
	int			m_related;
	const char *m_text;
	/*! False for the details that are always shown in English. */
	bool		m_translated;
};

// Searched from top to bottom by subjectText(). A subject without a row here is reported as an
// unknown parameter, even if DETAILS has rows for it.
const SubjectText SUBJECTS[] = {
	{ Entry::S_UT,					QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function U(T).") },
	{ Entry::S_Ce,					QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter cet (heat capacity).") },
	{ Entry::S_Rho,					QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter rho (bulk density).") },
	{ Entry::S_LambdaThetal,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Lambda(Thetal).") },
	{ Entry::S_LambdaThetaIce,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Lambda(ThetaIce).") },
	{ Entry::S_LambdaT,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Lambda(T).") },
	{ Entry::S_Lambda,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter Lambda_Dry (thermal conductivity of dry material).") },
	{ Entry::S_ThetalPC,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Thetal(pc).") },
	{ Entry::S_PCThetal,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function pc(Thetal).") },
	{ Entry::S_RHThetal,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function RH(Thetal).") },
	{ Entry::S_ThetalRH,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Thetal(RH).") },
	{ Entry::S_MwuT,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function mwu(T).") },
	{ Entry::S_ThetaEff,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter Theta_Eff.") },
	{ Entry::S_ThetaPor,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter Theta_Por.") },
	{ Entry::S_GaussModel,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "model GAUSS.") },
	{ Entry::S_VanGenuchtenModel,	QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "model vanGenuchten.") },
	{ Entry::S_StorageModel,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "moisture storage model.") },
	{ Entry::S_MoistureStorage,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "moisture storage section.") },
	{ Entry::S_KindAir,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "material set as air.") },
	{ Entry::S_LgKl,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Kl(Thetal).") },
	{ Entry::S_LgDl,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Dl(Thetal).") },
	{ Entry::S_LiquidTransport,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "liquid transport function.") },
	{ Entry::S_LgKv,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Kv(Thetal).") },
	{ Entry::S_Kleff,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter Kl_Eff.") },
	{ Entry::S_Dleff,				QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter Dl_Eff.") },
	{ Entry::S_Aw,					QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter Aw.") },
	{ Entry::S_Mew,					QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter my_dry (water vapor diffusion resistance factor for dry material).") },
	{ Entry::S_KindVaporTight,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "flag VAPOR_TIGHT.") },
	{ Entry::S_KindWaterTight,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "flag WATER_TIGHT.") },
	{ Entry::S_KindWaterVaporTight,	QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "flag WATER_TIGHT and VAPOR_TIGHT.") },
	{ Entry::S_KgThetal,			QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "function Kg(Thetal).") },
	{ Entry::S_Kg,					QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "base parameter Kg_dry (air permeability of dry material).") },
	{ Entry::S_KindAirTight,		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "flag AIR_TIGHT.") }
};

// Fills the last two members of a DetailRow at once, so a row using it lists three values and then
// the macro. The literal has to stand inside the macro, because the extraction tool reads the
// source text.
#define TR(text) QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", text), true
// Counterpart of TR for texts that are not marked for extraction; the false makes detailText()
// skip the translation.
#define EN(text) text, false

// Texts used by several rows are marked once, here at the literal. Their rows therefore write the
// flag out instead of using TR, which would show the extraction tool a variable name and no text.
const char * const EXISTS = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " Exists and is valid.");
const char * const NOT_VALID = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " Function not valid.");
const char * const NOT_MONOTONIC = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " Function is not monotonic.");
const char * const FIRST_THETAL_ZERO = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " First Thetal value is wrong. It should be 0.");
const char * const LAST_THETAL_EFF = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " Last Thetal value is wrong. It should be Theta_Eff");
const char * const LAST_THETAL_POR = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " Last Thetal value is wrong. It should be Theta_Por.");
const char * const FIRST_LAMBDA_DRY = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " First Lambda value should be base parameter Lambda_Dry.");
const char * const THETA_EFF_MISSING = QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", " Function exists but base parameter Theta_Eff doesn't exist.");
// Not marked for translation, so the rows that use it carry false.
const char * const PARAMETER_MISSING = " Base parameter not given.";

// The texts start with a space because they are appended directly to the subject. A subject and
// problem that have rows for particular related subjects only, such as S_Mew with 16, have no
// fallback: another related subject ends in the "Unhandled problem" text. If two rows had the same
// key, the first would win.
const DetailRow DETAILS[] = {
	// thermal storage
	{ Entry::S_UT, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_UT, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Ce, 16, ANY_RELATED, TR(" No value given.") },
	{ Entry::S_Ce, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Rho, 16, ANY_RELATED, TR(" No value given.") },
	{ Entry::S_Rho, 23, ANY_RELATED, EXISTS, true },
	// thermal transport
	{ Entry::S_LambdaThetal, 0, Entry::S_Lambda, FIRST_LAMBDA_DRY, true },
	{ Entry::S_LambdaThetal, 1, ANY_RELATED, TR(" First Thetal value should be 0.") },
	{ Entry::S_LambdaThetal, 3, Entry::S_ThetaEff, TR(" Last Thetal value should be Theta_Eff.") },
	{ Entry::S_LambdaThetal, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_LambdaThetal, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_LambdaThetaIce, 0, Entry::S_Lambda, FIRST_LAMBDA_DRY, true },
	{ Entry::S_LambdaThetaIce, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_LambdaThetaIce, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_LambdaT, 4, Entry::S_Lambda, TR(" Lambda value at 23°C should be base parameter Lambda_Dry.") },
	{ Entry::S_LambdaT, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_LambdaT, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Lambda, 16, ANY_RELATED, TR(" No value given.") },
	{ Entry::S_Lambda, 17, ANY_RELATED, TR(" Given base parameter Lambda is wrong (< 1.0e-20).") },
	{ Entry::S_Lambda, 23, ANY_RELATED, EXISTS, true },
	// moisture storage
	{ Entry::S_ThetalPC, 0, Entry::S_ThetaEff, TR(" First Thetal value is wrong. It should be Theta_Eff.") },
	{ Entry::S_ThetalPC, 1, ANY_RELATED, TR(" First pc value is wrong. It should be 0.") },
	{ Entry::S_ThetalPC, 2, ANY_RELATED, TR(" Last Thetal value is wrong. It should be 0.") },
	{ Entry::S_ThetalPC, 5, Entry::S_ThetaEff, THETA_EFF_MISSING, true },
	{ Entry::S_ThetalPC, 6, ANY_RELATED, NOT_MONOTONIC, true },
	{ Entry::S_ThetalPC, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_ThetalPC, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_PCThetal, 1, ANY_RELATED, FIRST_THETAL_ZERO, true },
	{ Entry::S_PCThetal, 2, ANY_RELATED, TR(" Last pc value is wrong. It should be 0.") },
	{ Entry::S_PCThetal, 3, Entry::S_ThetaEff, LAST_THETAL_EFF, true },
	{ Entry::S_PCThetal, 5, Entry::S_ThetaEff, THETA_EFF_MISSING, true },
	{ Entry::S_PCThetal, 6, ANY_RELATED, NOT_MONOTONIC, true },
	{ Entry::S_PCThetal, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_PCThetal, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_RHThetal, 6, ANY_RELATED, NOT_MONOTONIC, true },
	{ Entry::S_RHThetal, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_RHThetal, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_ThetalRH, 6, ANY_RELATED, NOT_MONOTONIC, true },
	{ Entry::S_ThetalRH, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_ThetalRH, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_MwuT, 3, Entry::S_MwuZeroEnd, TR(" Last temperature value is wrong. It should be 273.15K.") },
	{ Entry::S_MwuT, 6, Entry::S_MoistureStorageFunction, TR(" Function calculated from moisture storage function is not monotonic. Create an own mwu(T) function.") },
	{ Entry::S_MwuT, 6, OTHER_RELATED, NOT_MONOTONIC, true },
	{ Entry::S_MwuT, 8, ANY_RELATED, EN(" Function not valid.") },
	{ Entry::S_MwuT, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_ThetaEff, 16, ANY_RELATED, PARAMETER_MISSING, false },
	{ Entry::S_ThetaEff, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_ThetaPor, 15, Entry::S_ThetaEff, EN(" Theta_Por is smaller than Theta_Eff.") },
	{ Entry::S_ThetaPor, 16, Entry::S_VaporTransport, EN(" Base parameter not given and vapor transport function exists.") },
	{ Entry::S_ThetaPor, 16, OTHER_RELATED, PARAMETER_MISSING, false },
	{ Entry::S_ThetaPor, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_GaussModel, 12, ANY_RELATED, EN(" Model not valid.") },
	{ Entry::S_GaussModel, 13, ANY_RELATED, EN(" This model is used in order to create a moisture storage function.") },
	{ Entry::S_GaussModel, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_VanGenuchtenModel, 10, ANY_RELATED, EN(" Model is given but not supported.") },
	{ Entry::S_VanGenuchtenModel, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_StorageModel, 11, ANY_RELATED, EN(" More than one moisture storage model is given but only one is possible.") },
	{ Entry::S_StorageModel, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_MoistureStorage, 21, ANY_RELATED, EN(" No moisture storage exists (no function and no model).") },
	{ Entry::S_MoistureStorage, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_KindAir, 17, Entry::S_ThetaEff, EN(" Material is set as air but a Theta_Eff is given.") },
	{ Entry::S_KindAir, 23, ANY_RELATED, EXISTS, true },
	// moisture transport
	{ Entry::S_LgKl, 1, ANY_RELATED, FIRST_THETAL_ZERO, true },
	{ Entry::S_LgKl, 2, Entry::S_Kleff, TR(" Last Kl value is wrong. It should be Kl_Eff") },
	{ Entry::S_LgKl, 3, Entry::S_ThetaEff, LAST_THETAL_EFF, true },
	{ Entry::S_LgKl, 6, ANY_RELATED, NOT_MONOTONIC, true },
	{ Entry::S_LgKl, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_LgKl, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_LgDl, 1, ANY_RELATED, FIRST_THETAL_ZERO, true },
	{ Entry::S_LgDl, 2, Entry::S_Dleff, TR(" Last Dl value is wrong. It should be Dl_Eff") },
	{ Entry::S_LgDl, 3, Entry::S_ThetaEff, LAST_THETAL_EFF, true },
	{ Entry::S_LgDl, 6, ANY_RELATED, NOT_MONOTONIC, true },
	{ Entry::S_LgDl, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_LgDl, 22, Entry::S_LgKl, TR(" Functions Kl(Thetal) and Dl(Thetal) are given. Only Kl(Thetal) will be used.") },
	{ Entry::S_LgDl, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_LiquidTransport, 18, ANY_RELATED, TR(" Material is not water tight and no transport function is given.") },
	{ Entry::S_LiquidTransport, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_LgKv, 0, Entry::S_Mew, TR(" First Kv value is wrong. It should be related to base parameter my_dry.") },
	{ Entry::S_LgKv, 1, ANY_RELATED, FIRST_THETAL_ZERO, true },
	{ Entry::S_LgKv, 3, Entry::S_ThetaPor, LAST_THETAL_POR, true },
	{ Entry::S_LgKv, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_LgKv, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Kleff, 16, ANY_RELATED, PARAMETER_MISSING, false },
	{ Entry::S_Kleff, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Dleff, 16, ANY_RELATED, PARAMETER_MISSING, false },
	{ Entry::S_Dleff, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Aw, 16, Entry::S_Kleff, EN(" Base parameter not given but Kleff exists. Change of liquid transport function by using Aw not possible") },
	{ Entry::S_Aw, 16, Entry::S_Dleff, EN(" Base parameter not given but Dleff exists. Change of liquid transport function by using Aw not possible") },
	{ Entry::S_Aw, 16, OTHER_RELATED, PARAMETER_MISSING, false },
	{ Entry::S_Aw, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Mew, 16, Entry::S_LgKv, EN(" Material is not vapor tight but base parameter not given and no vapor transport function exists.") },
	{ Entry::S_Mew, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_KindVaporTight, 17, Entry::S_Mew, EN(" Material is vapor tight but my_dry is given.") },
	{ Entry::S_KindVaporTight, 23, ANY_RELATED, TR(" Exists and is valid. No vapor transport will be calculated.") },
	{ Entry::S_KindWaterTight, 17, Entry::S_Kleff, EN(" Material is water tight but KlEff is given.") },
	{ Entry::S_KindWaterTight, 17, Entry::S_Aw, EN(" Material is water tight but function Aw is given.") },
	{ Entry::S_KindWaterTight, 17, Entry::S_LgKl, EN(" Material is water tight but function Kl(Thetal) is given.") },
	{ Entry::S_KindWaterTight, 17, Entry::S_LgDl, EN(" Material is water tight but function Dl(Thetal) is given.") },
	{ Entry::S_KindWaterTight, 23, ANY_RELATED, TR(" Exists and is valid. No liquid water transport will be calculated.") },
	{ Entry::S_KindWaterVaporTight, 17, Entry::S_ThetaEff, EN(" Material is moisture tight but Theta_Eff is given.") },
	{ Entry::S_KindWaterVaporTight, 17, Entry::S_ThetalPC, EN(" Material is moisture tight but function Thetal(pc) is given.") },
	{ Entry::S_KindWaterVaporTight, 17, Entry::S_ThetalRH, EN(" Material is moisture tight but function Thetal(RH) is given.") },
	{ Entry::S_KindWaterVaporTight, 23, ANY_RELATED, TR(" Exists and is valid. No moisture storage and transport will be calculated.") },
	// air transport
	{ Entry::S_KgThetal, 0, Entry::S_Kg, TR(" First Kg value is wrong. It should be base parameter Kg_dry.") },
	{ Entry::S_KgThetal, 1, ANY_RELATED, FIRST_THETAL_ZERO, true },
	{ Entry::S_KgThetal, 3, Entry::S_ThetaPor, LAST_THETAL_POR, true },
	{ Entry::S_KgThetal, 4, ANY_RELATED, TR(" One Kg value is smaller than 0.") },
	{ Entry::S_KgThetal, 8, ANY_RELATED, NOT_VALID, true },
	{ Entry::S_KgThetal, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_Kg, 16, ANY_RELATED, EN(" Material is not air tight but base parameter not given.") },
	{ Entry::S_Kg, 17, Entry::S_KindAirTight, EN(" Material is air tight but base parameter is given.") },
	{ Entry::S_Kg, 17, OTHER_RELATED, EN(" Material is not air tight but base parameter is smaller than 1.0e-20.") },
	{ Entry::S_Kg, 20, ANY_RELATED, EN(" Material is not air tight but base parameter Kg and no transport function is given.") },
	{ Entry::S_Kg, 23, ANY_RELATED, EXISTS, true },
	{ Entry::S_KindAirTight, 23, ANY_RELATED, EXISTS, true }
};

#undef TR
#undef EN

/*! One more "<br>" after a non-empty severity group, per section and severity. */
const bool CLOSING_BREAK[NumSections][NumSeverities] = {
	{ true, false, true, true },
	{ true, true, true, true },
	{ true, true, true, true },
	{ true, true, true, false },
	{ true, true, true, false }
};

// Looks up a source text at run time and returns it unchanged if there is no translation. The
// texts are taken as UTF-8, which matters for characters such as "µ" and "°".
QString translated(const char * text) {
	return QCoreApplication::translate(CONTEXT, text);
}


// The first matching test decides, so a subject accepted by more than one of them belongs to the
// earliest section.
Section sectionOf(int subject) {
	if (Entry::isThermalStorageSubject(subject))
		return ThermalStorage;
	if (Entry::isThermalTransportSubject(subject))
		return ThermalTransport;
	if (Entry::isMoistureStorageSubject(subject))
		return MoistureStorage;
	if (Entry::isMoistureTransportSubject(subject))
		return MoistureTransport;
	if (Entry::isAirTransportSubject(subject))
		return AirTransport;
	return NoSection;
}


// Combines the two flags into four groups: error alone is Error, error with warning is
// PotentialError, warning alone is Warning, neither is Valid. The problem code plays no part, so a
// finding with code 23 and the warning flag is listed as a warning.
Severity severityOf(const Entry & result) {
	if (result.m_error)
		return result.m_warning ? PotentialError : Error;
	return result.m_warning ? Warning : Valid;
}


const char * subjectText(int subject) {
	for (const SubjectText & s : SUBJECTS)
		if (s.m_subject == subject)
			return s.m_text;
	// Null tells entryLine() that the subject is unknown; it has to be tested before the text is
	// translated.
	return nullptr;
}


/*! The detail of a finding: the row of its related subject, else the row for any related subject,
	else the row for the related subjects without a row of their own. */
QString detailText(const Entry & result) {
	const DetailRow * match = nullptr;
	// Each pass searches the whole table for one kind of related subject, so a specific row wins
	// wherever it stands. Example: S_ThetaPor with code 16 and S_ThetaEff as related subject has
	// no row of its own and no ANY_RELATED row; the third pass finds OTHER_RELATED and gives "
	// Base parameter not given.".
	for (int pass = 0; pass < 3 && match == nullptr; ++pass) {
		const int related = pass == 0 ? result.m_relatedSubject : (pass == 1 ? ANY_RELATED : OTHER_RELATED);
		for (const DetailRow & row : DETAILS) {
			if (row.m_subject == result.m_subject && row.m_problem == result.m_code && row.m_related == related) {
				match = &row;
				// Leaves the inner loop only; the outer one ends because match is no longer null.
				break;
			}
		}
	}
	// a finding with a text of its own (a value out of range: the value and the limit, as the solver says it)
	if (match == nullptr && result.m_code == Entry::C_ValueOutOfRange && !result.m_message.empty())
		return " " + QString::fromStdString(result.m_message).toHtmlEscaped();
	// Keeps a finding without a row visible: code 99 with related subject 7 reads "Unhandled
	// problem 99:7.". The finding's own message, tried just before, is escaped because it goes
	// into HTML, and it is used only when no row matched.
	if (match == nullptr)
		return translated(" Unhandled problem %1:%2.").arg(result.m_code).arg(result.m_relatedSubject);
	// Untranslated texts are converted as UTF-8 too, so both branches read the table in the same
	// encoding.
	return match->m_translated ? translated(match->m_text) : QString::fromUtf8(match->m_text);
}


// Applies to potential errors, where entryLine() passes the m_detail of the finding. A value
// outside 0 to 3 adds no text.
QString conditionText(int condition) {
	switch (condition) {
		case 0 : return translated("Error when ice forming is switched on.");
		case 1 : return translated("Error when strict monotonic function check is switched on.");
		case 2 : return translated("Error when air transport is switched on.");
		case 3 : return translated("Unknown condition.");
		default : return QString();
	}
}


/*! True when the list holds a confirmation (code 23) for the subject, whatever its flags. */
bool hasValid(const std::vector<Entry> & results, int subject) {
	for (const Entry & r : results)
		if (r.m_subject == subject && r.m_code == Entry::C_Usable)
			return true;
	// Also the result for an empty list: a subject that was not checked does not count as
	// confirmed.
	return false;
}


/*! True when some finding about one of the subjects is more than a confirmation. */
bool hasProblem(const std::vector<Entry> & results, std::initializer_list<int> subjects) {
	for (const Entry & r : results)
		for (int s : subjects)
			if (r.m_subject == s && r.m_code != Entry::C_Usable)
				return true;
	// A subject without findings has no problem either. The summaries that rest on this test
	// therefore need no confirmation of the base parameters, only the absence of complaints.
	return false;
}


// A confirmed U(T) function decides first, whatever was found about the base parameters. Without
// it, a problem with either cet or rho is enough for the error text.
QString thermalStorageSummary(const std::vector<Entry> & results) {
	if (hasValid(results, Entry::S_UT))
		return translated("Given u(T) function is used.");
	if (!hasProblem(results, { Entry::S_Ce, Entry::S_Rho }))
		return translated("Linear approach by using cet and rho is used.");
	return translated("Error in thermal storage section.");
}


QString thermalTransportSummary(const std::vector<Entry> & results) {
	// Prepared first because it can follow each of the successful texts; the error text is
	// returned without it.
	const QString ice = hasValid(results, Entry::S_LambdaThetaIce)
						? translated(" Separate function for dependence on ice content.") : QString();
	const bool moisture = hasValid(results, Entry::S_LambdaThetal);
	const bool temperature = hasValid(results, Entry::S_LambdaT);
	// The combination has to be tested before the single functions, since each of those tests
	// would also be true here and would name only one dependence.
	if (moisture && temperature)
		return translated("Thermal conductivity depends on moisture content and temperature.") + ice;
	if (moisture)
		return translated("Thermal conductivity depends on moisture content.") + ice;
	if (temperature)
		return translated("Thermal conductivity depends on temperature.") + ice;
	if (!hasProblem(results, { Entry::S_Lambda }))
		return translated("Linear approach by using lambda dry and thermal conductivity of water.") + ice;
	return translated("Error in thermal transport section.");
}


// The order of the tests is the order of precedence: air, retention function, sorption isotherm,
// GAUSS model. If both Thetal(pc) and Thetal(RH) are confirmed, only the retention function is
// named.
QString moistureStorageSummary(const std::vector<Entry> & results) {
	// Brings its own line break, so it adds a second line to a successful summary and leaves no
	// blank line when mwu(T) is not confirmed.
	const QString freezing = hasValid(results, Entry::S_MwuT)
							 ? QString("<br>") + translated("Separate function for freezing point.") : QString();
	if (hasValid(results, Entry::S_KindAir))
		return translated("Material is air. Moisture storage will be calculated internally.") + freezing;
	if (hasValid(results, Entry::S_ThetalPC)) {
		// The reverse function changes only this sentence; without a confirmed Thetal(pc), a
		// confirmed pc(Thetal) is not mentioned.
		const QString reverse = hasValid(results, Entry::S_PCThetal)
								? translated(" Reverse function is given.") : translated("Reverse function will be calculated internally.");
		return translated("Moisture retention function will be used.<br>") + reverse + freezing;
	}
	if (hasValid(results, Entry::S_ThetalRH))
		return translated("Sorption isotherm is given.") + freezing;
	if (hasValid(results, Entry::S_GaussModel))
		return translated("Moisture retention will be calculated by using given GAUSS model parameter.") + freezing;
	return translated("Error in moisture section.");
}


QString liquidTransportSummary(const std::vector<Entry> & results) {
	QString text;
	// Kl is tested before Dl, in agreement with the detail text for S_LgDl with code 22, which
	// says that only Kl(Thetal) is used when both are given.
	if (hasValid(results, Entry::S_LgKl))
		text = translated("Liquid transport by using Kl(Thetal) function.");
	else if (hasValid(results, Entry::S_LgDl))
		text = translated("Liquid transport by using Dl(Thetal) function.");
	else
		text = translated("Error in liquid transport section.");
	// The vapour summary follows in the same paragraph and needs the break to start on a new line.
	return text + "<br>";
}


// A confirmed Kv(Thetal) function takes precedence; otherwise the linear model is named as long as
// nothing but confirmations was found about S_Mew.
QString vapourTransportSummary(const std::vector<Entry> & results) {
	if (hasValid(results, Entry::S_LgKv))
		return translated("Vapor transport by using Kv(Thetal) function.");
	if (!hasProblem(results, { Entry::S_Mew }))
		return translated("Vapor transport by using linear model with µ_dry.");
	return translated("Error in vapor transport section.");
}

} // namespace


// setupUi() creates the widgets as children of the dialog, and showCheckResults() relies on the
// textEdit it sets up.
KorMaterialErrorOrWarningDialog::KorMaterialErrorOrWarningDialog(QWidget * parent) :
	QDialog(parent),
	m_ui(new Ui::KorMaterialErrorOrWarningDialog)
{
	m_ui->setupUi(this);
}


KorMaterialErrorOrWarningDialog::~KorMaterialErrorOrWarningDialog() {
	// Frees only the structure holding the widget pointers. The widgets themselves belong to the
	// dialog and are destroyed by Qt's parent-child ownership.
	delete m_ui;
}


void KorMaterialErrorOrWarningDialog::showCheckResults(const std::vector<PORA::MaterialCheckEntry> & results) {
	// setHtml() replaces the former content, so the same dialog object can show several reports
	// one after the other.
	m_ui->textEdit->setHtml(checkResultsHtml(results));
	Panelo::Dialogs::exec(*this);
}


// Builds a line from prefix, subject and detail. A finding for S_UT with code 8 and only the error
// flag becomes a red "Error in function U(T). Function not valid.".
QString KorMaterialErrorOrWarningDialog::entryLine(const PORA::MaterialCheckEntry & result) {
	// Same order as Severity: red for errors, orange for potential errors, blue for warnings,
	// black for confirmations.
	static const char * const COLOURS[NumSeverities] = { "red", "orange", "blue", "black" };
	static const char * const PREFIXES[NumSeverities] = {
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "Error in "),
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "Potential error in "),
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "Warning in "),
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "Valid ")
	};
	const Severity severity = severityOf(result);
	QString line = QString("<font color=\"%1\">").arg(COLOURS[severity]);
	const char * subject = subjectText(result.m_subject);
	// The prefix and the detail are left out as well, since both need a subject to refer to.
	if (subject == nullptr)
		line += translated(" Unknown parameter.");
	else
		line += translated(PREFIXES[severity]) + translated(subject) + detailText(result);
	// Only this group depends on a setting of the calculation, so the condition is added here and
	// not in detailText(), which does not look at the severity.
	if (severity == PotentialError)
		line += " " + conditionText(result.m_detail);
	return line + "</font color>";
}


// Works in two steps: sort the findings into groups, then print section by section, with the
// severities in enum order inside each section. The pieces are joined at the end.
QString KorMaterialErrorOrWarningDialog::checkResultsHtml(const std::vector<PORA::MaterialCheckEntry> & results) {
	// per severity: section -> subject -> findings in the check's order
	std::map<int, std::map<int, std::vector<const Entry*> > > groups[NumSeverities];
	// The groups hold pointers into results, which is valid because the list is not changed while
	// the report is built. The maps sort by number, so subjects appear in the order of their codes
	// and not in that of SUBJECTS.
	for (const Entry & r : results)
		groups[severityOf(r)][sectionOf(r.m_subject)][r.m_subject].push_back(&r);

	// One heading per section, in enum order. The tags are part of the source text, so a
	// translation has to keep them.
	static const char * const HEADINGS[NumSections] = {
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "<h2>Thermal storage</h2>"),
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "<h2>Thermal transport</h2>"),
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "<h2>Moisture storage</h2>"),
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "<h2>Moisture transport</h2>"),
		QT_TRANSLATE_NOOP("KorMaterialErrorOrWarningDialog", "<h2>Air transport</h2>")
	};

	QStringList pieces;
	pieces << "<html><body>";
	// Every section gets its heading, even without findings, so the summary below it has a place
	// in any case.
	for (int section = 0; section < NumSections; ++section) {
		pieces << "<p>" << translated(HEADINGS[section]);
		for (int severity = 0; severity < NumSeverities; ++severity) {
			// find() is used because operator[] would insert an empty group for a missing section.
			// With no group, the closing break is skipped too.
			const auto sectionIt = groups[severity].find(section);
			if (sectionIt == groups[severity].end())
				continue;
			for (const auto & subjectFindings : sectionIt->second) {
				for (const Entry * r : subjectFindings.second)
					pieces << entryLine(*r) << "<br>";
			}
			// Looked up once per group, after its last subject. For air transport, the three
			// problem groups end with an extra break and the confirmations do not.
			if (CLOSING_BREAK[section][severity])
				pieces << "<br>";
		}
		// The summaries receive the complete list, because they combine subjects that may be
		// spread over several severity groups.
		switch (section) {
			case ThermalStorage :		pieces << thermalStorageSummary(results); break;
			case ThermalTransport :		pieces << thermalTransportSummary(results); break;
			case MoistureStorage :		pieces << moistureStorageSummary(results); break;
			// Two summaries, as liquid and vapour transport share this section; the first ends
			// with its own break.
			case MoistureTransport :	pieces << liquidTransportSummary(results) << vapourTransportSummary(results); break;
			// Air transport is the section that reaches this case; it ends with its findings.
			default : break;
		}
		pieces << "</p>";
	}
	pieces << "</body></html>";
	// The separator puts a space between all pieces, which HTML shows as ordinary white space, so
	// the pieces need none of their own.
	return pieces.join(" ");
}
