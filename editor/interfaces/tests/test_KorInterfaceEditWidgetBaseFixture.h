#ifndef test_KorInterfaceEditWidgetBaseFixtureH
#define test_KorInterfaceEditWidgetBaseFixtureH

// The editor objects behind the interface page tests: settings, a new project in the project
// handler, the main-window stand-in for undo commands, recorded critical boxes and helpers that
// act on the pages' inputs as a user would.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <QColor>
#include <QLineEdit>
#include <QString>

#include <GRAFO/AbstractLineSeriesModel.h>
#include <GRAFO/Chart.h>
#include <GRAFO/LineSeriesContentModel.h>

#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Unit.h>

#include <KorvinaTest/ScratchDir.h>

#include "core/tests/EditorTestAppInterface.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace InterfaceTest {

/*! The child widget of that class and object name (a test failure when there is none). */
template <typename T>
T * child(const QObject & parent, const char * name) {
	T * w = parent.findChild<T *>(name);
	EXPECT_NE(w, nullptr) << name;
	return w;
}

/*! Types text into the edit and ends the edit as the user does (Return or leaving the field). */
inline void enterText(Panelo::ValidatingLineEdit * edit, const QString & text) {
	static_cast<QLineEdit *>(edit)->setText(text);
	edit->setModified(true);	// as typing does
	emit edit->editingFinished();
}

/*! A new interface of that type and climate model selectors (the rest unset). */
inline KORVINA::Interface newInterface(KORVINA::Interface::type_t type) {
	KORVINA::Interface iface;
	iface.m_name = "Surface";
	iface.m_type = type;
	return iface;
}

/*! Sets the interface parameter by its keyword. */
inline void setPara(KORVINA::Interface & iface, KORVINA::Interface::para_t p, double value, const char * unit) {
	iface.m_para[p] = ZEK::Parameter(KORVINA::KeywordList::Keyword("Interface::para_t", p), value, unit);
}

/*! Sets the interface flag by its keyword. */
inline void setFlag(KORVINA::Interface & iface, KORVINA::Interface::flag_t f, bool state) {
	iface.m_flag[f].set(KORVINA::KeywordList::Keyword("Interface::flag_t", f), state);
}

/*! The stored value of an interface parameter in the unit; the test fails when it is not set. */
inline double paraValue(const KORVINA::Interface & iface, KORVINA::Interface::para_t p, const char * unit) {
	EXPECT_EQ(iface.m_para[p].name, KORVINA::KeywordList::Keyword("Interface::para_t", p));
	return iface.m_para[p].get_value(ZEK::Unit(unit));
}

/*! Names of the parameters that are set, in enumeration order. */
inline std::vector<std::string> setParameters(const KORVINA::Interface & iface) {
	std::vector<std::string> names;
	for (const ZEK::Parameter & p : iface.m_para)
		if (!p.name.empty())
			names.push_back(p.name);
	return names;
}

/*! One data set of a preview chart as the chart's model holds it. */
struct ChartSeries {
	QString				title;
	QColor				colour;
	std::vector<double>	x;
	std::vector<double>	y;
};

/*! The data sets of the chart's line-series model (none without a model). */
inline std::vector<ChartSeries> chartSeries(const GRAFO::Chart * chart) {
	std::vector<ChartSeries> all;
	const GRAFO::LineSeriesContentModel * model = dynamic_cast<const GRAFO::LineSeriesContentModel *>(chart->model());
	if (model == nullptr)
		return all;
	for (int i = 0; i < model->seriesCount(); ++i) {
		ChartSeries s;
		s.title = model->seriesData(i, GRAFO::AbstractLineSeriesModel::SeriesTitleText).toString();
		s.colour = model->seriesData(i, GRAFO::AbstractLineSeriesModel::SeriesPenColor).value<QColor>();
		const int n = model->seriesData(i, GRAFO::AbstractLineSeriesModel::SeriesSize).toInt();
		s.x.assign(model->xValues(static_cast<unsigned int>(i)), model->xValues(static_cast<unsigned int>(i)) + n);
		s.y.assign(model->yValues(static_cast<unsigned int>(i)), model->yValues(static_cast<unsigned int>(i)) + n);
		all.push_back(s);
	}
	return all;
}

/*! Settings with defaults, an open new project, the undo stand-in and the critical boxes. */
class InterfaceEditorFixture : public ::testing::Test {
protected:
	InterfaceEditorFixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorInterfacesTests")),
		m_handler(new KorProjectHandler)
	{
		m_settings->setDefaults();
		m_handler->setNewProjectWizard([](QWidget *, KORVINA::Project &, const KorWizardSeed *) { return true; });
		m_handler->newProject(nullptr);
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_criticals.emplace_back(title, text);
		};
	}

	KORVINA::Project & project() { return m_handler->project(); }

	/*! Makes path the project's location climate file. */
	void setLocationClimate(const std::string & path) {
		project().m_init.m_climateDataFilePath = ZEK::Path(path);
	}

	KorvinaTest::ScratchDir							m_dir;
	std::unique_ptr<KorSettings>					m_settings;
	std::unique_ptr<KorProjectHandler>				m_handler;
	EditorTest::TestAppInterface					m_app;
	/*! (title, text) of every critical box. */
	std::vector<std::pair<QString, QString>>		m_criticals;
};

} // namespace InterfaceTest

#endif // test_KorInterfaceEditWidgetBaseFixtureH
