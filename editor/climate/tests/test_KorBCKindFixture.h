#ifndef test_KorBCKindFixtureH
#define test_KorBCKindFixtureH

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QSettings>

#include <ZEK/Unit.h>
#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ClimateCond.h>
#include <KORVINA/ContactCond.h>
#include <KORVINA/Interface.h>
#include <KORVINA/KeywordList.h>
#include <KORVINA/Project.h>
#include <KorvinaTest/ScratchDir.h>

#include <Panelo/Dialogs.h>

#include "core/tests/EditorTestAppInterface.h"
#include "KorCCSelectorWidget.h"
#include "KorProjectHandler.h"
#include "KorSettings.h"

namespace BCKindTest {

using KORVINA::BoundaryCond;
using KORVINA::ClimateCond;

/*! One message box shown during a test. */
struct Box {
	QString title;
	QString text;
};

/*! A climate condition of the type with the name. */
inline ClimateCond climateCond(ClimateCond::condition_t type, const std::string & name) {
	ClimateCond cc;
	cc.m_type = type;
	cc.m_name = name;
	cc.m_kind = ClimateCond::CK_Constant;
	cc.m_para[ClimateCond::CP_ConstantValue].set("ConstantValue", 1, ZEK::Unit(KORVINA::KeywordList::Unit("ClimateCond::condition_t", type)));
	return cc;
}

/*! A boundary condition of type and kind with the name. */
inline BoundaryCond boundaryCond(BoundaryCond::condition_t type, BoundaryCond::kind_t kind, const std::string & name) {
	BoundaryCond bc;
	bc.m_type = type;
	bc.m_kind = kind;
	bc.m_name = name;
	return bc;
}

/*! An interface with its boundary-condition references. */
inline KORVINA::Interface interface(const std::string & name, const std::vector<std::string> & bcRefs) {
	KORVINA::Interface iface;
	iface.m_name = name;
	iface.m_type = KORVINA::Interface::IT_Detailed;
	iface.m_bcReferences = bcRefs;
	return iface;
}

/*! A contact condition of the type with the name. */
inline KORVINA::ContactCond contactCond(KORVINA::ContactCond::condition_t type, const std::string & name) {
	KORVINA::ContactCond cc;
	cc.m_type = type;
	cc.m_kind = KORVINA::ContactCond::CK_DirectionIndependent;
	cc.m_name = name;
	return cc;
}

/*! The climate-condition selector of a kind page. */
inline KorCCSelectorWidget * pageSelector(QWidget & page) {
	return page.findChild<KorCCSelectorWidget *>("widgetCCSelect");
}

/*! The combo box of row (in order of addition) of a selector. */
inline QComboBox * rowCombo(KorCCSelectorWidget * selector, int row) {
	QGridLayout * grid = qobject_cast<QGridLayout *>(selector->layout());
	if (grid == nullptr || grid->itemAtPosition(row, 1) == nullptr)
		return nullptr;
	return qobject_cast<QComboBox *>(grid->itemAtPosition(row, 1)->widget());
}

/*! The settings, an open project written by the project writer and loaded by the project
	handler, the main-window stand-in and a recorder of critical message boxes. */
class Fixture : public ::testing::Test {
protected:
	Fixture() :
		m_settings(new KorSettings("KorvinaTest", "EditorClimateBCKindTests")),
		m_handler(new KorProjectHandler),
		m_previousLocale(QLocale())
	{
		QSettings("KorvinaTest", "EditorClimateBCKindTests").clear();
		m_settings->setDefaults();
		QLocale::setDefault(QLocale::c());
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_boxes.push_back(Box{ title, text });
		};
	}

	~Fixture() override {
		QLocale::setDefault(m_previousLocale);
		m_handler.reset();
		QSettings("KorvinaTest", "EditorClimateBCKindTests").clear();
		m_settings.reset();
	}

	/*! Writes the project (with a one-cell grid) and opens it. */
	void loadProject(KORVINA::Project project) {
		project.m_disc.XSteps.m_data = { 0.1 };
		project.m_disc.YSteps.m_data = { 1 };
		project.m_disc.ZSteps.m_data = { 1 };
		const std::string file = m_dir.path("project" + std::to_string(++m_fileCount) + ".k6p");
		project.writeXML(file, false);
		m_handler->loadProject(nullptr, QString::fromStdString(file), true);
		ASSERT_TRUE(m_handler->isValid());
	}

	/*! Opens an empty project. */
	void loadEmptyProject() { loadProject(KORVINA::Project()); }

	KORVINA::Project & project() { return m_handler->project(); }

	/*! Texts of the boxes shown so far, "title / text". */
	std::vector<std::string> boxTexts() const {
		std::vector<std::string> texts;
		for (const Box & b : m_boxes)
			texts.push_back((b.title + " / " + b.text).toStdString());
		return texts;
	}

	KorvinaTest::ScratchDir				m_dir;
	std::unique_ptr<KorSettings>		m_settings;
	EditorTest::TestAppInterface		m_app;
	std::unique_ptr<KorProjectHandler>	m_handler;
	QLocale								m_previousLocale;
	std::vector<Box>					m_boxes;
	int									m_fileCount = 0;
};

/*! "title / text" of the invalid-input box of the kind pages. */
const char * const INVALID_INPUT = "Invalid input / The parameter is malformed or out of the allowed value range.";
/*! "title / text" of the selector's box for a row left at the placeholder. */
/*! The message box of a needed climate row left empty, naming the row by its label. */
inline std::string ccRequired(const std::string & row) {
	return "Invalid climate condition / For '" + row + "': A climate condition is required. Please select a climate "
		"condition or enter a constant value.";
}

} // namespace BCKindTest

#endif // test_KorBCKindFixtureH
