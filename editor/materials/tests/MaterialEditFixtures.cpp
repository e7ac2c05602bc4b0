/*
 * Builds the materials, settings and dialog answers for the material editor tests and turns
 * tables, files and materials into text to compare. The moisture material extends the thermal one,
 * and both set their base parameters through setParameter. Its parameters and curves are tied to
 * each other, so a number changed in one place needs its partners changed too.
 */
#include "MaterialEditFixtures.h"

#include <cmath>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <QSettings>
#include <QTableWidget>

#include <GRAFO/Chart.h>
#include <Panelo/Dialogs.h>
#include <qwt_scale_widget.h>
#include <qwt_text.h>
#include <PORA/KeywordList.h>

#include "KorGuiUtils.h"
#include "KorSettings.h"

namespace MaterialEditFixtures {

namespace {
const char * const GROUP_ENUMS[3] = { "Material::ParaStorage", "Material::ParaTransport", "Material::ParaMechanical" };
const char * const ORGANIZATION = "KorvinaTest";
const char * const APPLICATION = "EditorMaterialEditTests";
}


void setParameter(PORA::Material & m, int group, int index, double value, const char * unit) {
	// Any group but 0 and 1 picks the mechanical parameters here, yet GROUP_ENUMS is indexed with
	// the same number, so group must be 0 to 2.
	ZEK::Parameter * p = group == 0 ? &m.m_paraStorage[index] : (group == 1 ? &m.m_paraTransport[index] : &m.m_paraMechanical[index]);
	*p = ZEK::Parameter(PORA::KeywordList::Keyword(GROUP_ENUMS[group], index), value, unit);
}


void setSpline(ZEK::LinearSpline & spline, const std::vector<double> & x, const std::vector<double> & y) {
	spline.setValues(x, y);
}


PORA::Material thermalMaterial() {
	PORA::Material m;
	m.m_identification.m_name.setString("Lime plaster", "en");
	m.m_identification.m_category = PORA::MaterialCategory(2, 0, 0);
	setParameter(m, 0, PORA::Material::MP_RHO, 1600, "kg/m3");
	setParameter(m, 0, PORA::Material::MP_CE, 850, "J/kgK");
	setParameter(m, 1, PORA::Material::MP_LAMBDA, 0.7, "W/mK");
	return m;
}


PORA::Material hygrothermalMaterial() {
	// Density, heat capacity and thermal conductivity stay those of the plaster; only name and
	// category are replaced.
	PORA::Material m = thermalMaterial();
	m.m_identification.m_name.setString("Solid brick", "en");
	m.m_identification.m_category = PORA::MaterialCategory(3, 0, 0);
	setParameter(m, 0, PORA::Material::MP_THETA_POR, 0.3, "m3/m3");
	setParameter(m, 0, PORA::Material::MP_THETA_EFF, 0.25, "m3/m3");
	setParameter(m, 1, PORA::Material::MP_AW, 0.1, "kg/m2s05");
	setParameter(m, 1, PORA::Material::MP_KLEFF, std::pow(10.0, -8.0), "s");
	setParameter(m, 1, PORA::Material::MP_MEW, 10, "-");
	setParameter(m, 1, PORA::Material::MP_SD, 1, "m");
	ZEK::LinearSpline * storage = m.m_moistureStorage.m_functions;
	setSpline(storage[PORA::MoistureStorage::F_Thetal_pC_de], { 0, 4, 6, 8, 11 }, { 0.25, 0.22, 0.1, 0.02, 0 });
	// The points above with x and y swapped and in reverse order, so that x ascends: (4, 0.22)
	// becomes (0.22, 4).
	setSpline(storage[PORA::MoistureStorage::F_pC_Thetal_de], { 0, 0.02, 0.1, 0.22, 0.25 }, { 11, 8, 6, 4, 0 });
	ZEK::LinearSpline * transport = m.m_moistureTransport[0].m_functions;
	// Ends at Theta_eff 0.25 with -8, the exponent of the MP_KLEFF value above.
	setSpline(transport[PORA::MoistureTransport::F_lgKl_Thetal], { 0, 0.1, 0.25 }, { -20, -14, -8 });
	// The factor 10 in the divisor is the MP_MEW value above; the curve runs from about -10.71 to
	// -10.21.
	const double lgKv = std::log10(2.662e-5 / (10 * 461.89 * 296.15));
	setSpline(transport[PORA::MoistureTransport::F_lgKv_Thetal], { 0, 0.25 }, { lgKv, lgKv + 0.5 });
	return m;
}


QString writeMaterial(const PORA::Material & m, const std::string & path) {
	PORA::Material copy = m;
	copy.write(ZEK::Path(path), false, false);
	// The name comes from the written copy, not from path.
	return QString::fromStdString(copy.m_filename.str());
}


QStringList columnTexts(const QTableWidget * table, int column) {
	QStringList texts;
	// A missing cell gives an empty text, so the list index stays the row number.
	for (int r = 0; r < table->rowCount(); ++r)
		texts << (table->item(r, column) != nullptr ? table->item(r, column)->text() : QString());
	return texts;
}


int rowOf(const QTableWidget * table, const QString & prefix) {
	for (int r = 0; r < table->rowCount(); ++r)
		if (table->item(r, 0) != nullptr && table->item(r, 0)->text().startsWith(prefix))
			return r;
	return -1;
}


std::unique_ptr<KorSettings> makeSettings(const QString & builtInDir, const QString & userDir) {
	// Emptied before KorSettings is made on the same names, so that nothing stored by an earlier
	// test is left there.
	QSettings(ORGANIZATION, APPLICATION).clear();
	std::unique_ptr<KorSettings> settings(new KorSettings(ORGANIZATION, APPLICATION));
	settings->setDefaults();
	// Assigned after setDefaults, so the directories given have the last word.
	settings->m_directories[KorSettings::MaterialDatabase] = builtInDir;
	settings->m_directories[KorSettings::UserMaterialDatabase] = userDir;
	return settings;
}


DialogRecorder::DialogRecorder() {
	Panelo::Dialogs::Hooks & h = Panelo::Dialogs::hooks();
	h.critical = [this](QWidget *, const QString & t, const QString & x) { m_shown << t + "|" + x; };
	h.information = h.critical;
	h.informationWithCheckBox = [this](QWidget *, const QString & t, const QString & x, const QString &) {
		m_shown << t + "|" + x;
		return false;
	};
	h.question = [this](QWidget *, const QString & t, const QString & x) {
		m_questions << t + "|" + x;
		// The first answer with an equal title wins and stays in the list, so it also serves a
		// repeated question.
		for (const auto & a : m_answers)
			if (a.first == t)
				return a.second;
		// Marks the test as failed without ending it; the dialog still gets false as its answer.
		ADD_FAILURE() << "unexpected question: " << t.toStdString();
		return false;
	};
}

std::string fileText(const std::string & path) {
	// Binary mode keeps line ends as they are; a file that cannot be opened gives an empty string.
	std::ifstream in(path, std::ios::binary);
	std::stringstream s;
	s << in.rdbuf();
	return s.str();
}


std::string writerText(PORA::Material m) {
	std::ostringstream s;
	m.writeASCII(s, 0, false);
	return s.str();
}


double axisTitleOverflow(GRAFO::Chart & chart, int axisId) {
	chart.replot();
	const QwtScaleWidget * scale = chart.axisWidget(axisId);
	const double longest = scale->title().textSize(scale->font()).width();
	// A vertical title runs along the height of its axis: 180 wide on a left axis 150 high gives
	// 30.
	const int room = axisId == QwtPlot::yLeft || axisId == QwtPlot::yRight ? scale->height() : scale->width();
	return longest - room;
}

} // namespace MaterialEditFixtures
