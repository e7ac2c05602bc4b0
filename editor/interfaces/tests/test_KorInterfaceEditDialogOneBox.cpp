// The interface edit dialog tells a bad typed value in one box per OK, on every page: the press on
// OK and a box take the focus from the field, whose edit then ends (a preview of the page redrawn
// at that end judges the inputs too), and Return ends the edit before it reaches the OK.
#include <gtest/gtest.h>

#include <functional>

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include <KORVINA/Interface.h>
#include <Panelo/Dialogs.h>

#include "test_KorInterfaceEditWidgetBaseFixture.h"
#include "KorInterfaceEditDialog.h"

using KORVINA::Interface;
using namespace InterfaceTest;

namespace {

/*! A page of the dialog, the field typed into and what is typed. */
struct BadEntry {
	const char *	name;
	Interface		model;
	/*! The widget holding the field (the dialog for the dialog's own fields). */
	const char *	container;
	/*! A line edit, or a value box typed into through its line edit. */
	const char *	field;
	const char *	typed;
	/*! The field holding the focus at OK when not the typed one (a read-only field of the page). */
	const char *	focused;
};

Interface model(Interface::type_t type, const std::function<void(Interface &)> & set) {
	Interface i = newInterface(type);
	set(i);
	return i;
}

Interface indoor(Interface::climateTypeIndoor_t m, Interface::indoorWTAType_t wta = Interface::NUM_IWTA) {
	return model(Interface::IT_EngineeringIndoor, [&](Interface & i) { i.m_climateTypeIndoor = m; i.m_indoorWTAType = wta; });
}

Interface outdoor(Interface::climateTypeOutdoor_t m) {
	return model(Interface::IT_EngineeringOutdoor, [&](Interface & i) { i.m_climateTypeOutdoor = m; });
}

Interface ground(Interface::climateTypeGround_t m) {
	return model(Interface::IT_GroundContact, [&](Interface & i) { i.m_climateTypeGround = m; });
}

std::vector<BadEntry> badEntries() {
	return {
		{ "constant indoor climate", indoor(Interface::CTI_IndoorUserData), "widgetConstConditions",
			"lineEditTemperature", "abc", nullptr },
		{ "WTA 2014 user limit", indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData),
			"widgetInterfaceWTA2014", "lineEditWTARHHigh", "120", nullptr },
		// (the coefficients are typed on the user-data class only: the other classes and WTA 2025
		// show the run's read-only)
		{ "WTA 2014 coefficient", indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData), "widgetInterfaceWTA2014",
			"lineEditIndoorHeatConductionCoefficientWTA", "-1", nullptr },
		{ "WTA 2014 coefficient, focus in a class limit", indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData),
			"widgetInterfaceWTA2014", "lineEditIndoorVaporDiffusionCoefficientWTA", "-1", "lineEditWTATemperLow" },
		{ "ASHRAE 160 simplified", indoor(Interface::CTI_IndoorASHRAE160Simplified), "widgetInterfaceASHRAE160Simplified",
			"lineEditHeatConductionCoefficient", "-1", nullptr },
		{ "ASHRAE 160 intermediate", indoor(Interface::CTI_IndoorASHRAE160Intermediate),
			"widgetInterfaceASHRAE160Intermediate", "lineEditHeatConductionCoefficient", "-1", nullptr },
		// (the constant outdoor climate shows its values read-only)
		{ "inclination", outdoor(Interface::CTO_OutdoorDIN4108), nullptr, "comboBoxInclination", "200", nullptr },
		{ "outdoor user data", outdoor(Interface::CTO_OutdoorUserData), "widgetOutdoorUserData",
			"comboBoxOutdoorHc", "-1", nullptr },
		{ "ASHRAE 160 outdoor", outdoor(Interface::CTO_OutdoorASHRAE160), "widgetOutdoorASHRAE160",
			"comboBoxOutdoorHc", "-1", nullptr },
		{ "orientation", outdoor(Interface::CTO_OutdoorDIN4108), nullptr, "comboBoxOrientation", "400", nullptr },
		{ "constant ground climate", ground(Interface::CTG_GroundDIN4108_B2_G1M), "widgetGroundConst",
			"lineEditRelativeHumidity", "abc", nullptr },
		{ "critical ground", ground(Interface::CTG_GroundDIN4108_3_Critical), "widgetGroundDIN4108Critical",
			"lineEditAlpha", "abc", nullptr },
		{ "WTA 2025 ground", ground(Interface::CTG_GroundWTA_6_2_2025), "widgetGroundWTA2025",
			"lineEditDepth", "abc", nullptr },
	};
}

class OneBoxTest : public InterfaceEditorFixture {
protected:
	OneBoxTest() {
		// a box is a window of its own: while it is up, the active window has lost its focus (the
		// focused field's edit ends) and gets it back when the box goes
		Panelo::Dialogs::hooks().critical = [this](QWidget *, const QString & title, const QString & text) {
			m_criticals.emplace_back(title, text);
			QWidget * window = QApplication::activeWindow();
			if (window == nullptr)
				return;
			QWidget box;
			QApplication::setActiveWindow(&box);
			QApplication::setActiveWindow(window);
		};
	}
	~OneBoxTest() override { Panelo::Dialogs::restoreDefaults(); }

	static QLineEdit * lineOf(QWidget * w) {
		if (QComboBox * box = qobject_cast<QComboBox *>(w))
			return box->lineEdit();
		return qobject_cast<QLineEdit *>(w);
	}

	/*! Shows the dialog for the model and runs the user's steps in it; the dialog's result. */
	bool runDialog(const Interface & model, const std::function<void(QDialog &)> & steps) {
		project().m_conditions.m_interfaces.clear();
		KorInterfaceEditDialog d;
		Panelo::Dialogs::hooks().exec = [&](QDialog & dialog) {
			dialog.setResult(QDialog::Rejected);
			dialog.show();
			QApplication::setActiveWindow(&dialog);
			EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
			steps(dialog);
			dialog.hide();
			return dialog.result();
		};
		Interface iface = model;
		return d.edit(iface, -1);
	}

	/*! The field named in the container (the dialog itself without one), typed into anew. */
	static QLineEdit * typeInto(QDialog & dialog, const char * container, const char * field, const char * typed) {
		QWidget * holder = container ? child<QWidget>(dialog, container) : &dialog;
		QLineEdit * edit = holder ? lineOf(child<QWidget>(*holder, field)) : nullptr;
		EXPECT_NE(edit, nullptr) << field;
		if (edit == nullptr)
			return nullptr;
		EXPECT_TRUE(edit->isVisible() && edit->isEnabled() && !edit->isReadOnly()) << field;
		edit->setFocus();
		edit->selectAll();
		// the keys go where the user's do: to the focused widget (a value box for its line edit)
		QTest::keyClicks(QApplication::focusWidget(), typed);
		EXPECT_EQ(edit->text(), typed);
		return edit;
	}

	/*! Types the bad entry into the shown dialog and confirms it once, with a click on OK or with
		Return in the focused field; the boxes that this shows. */
	std::vector<std::pair<QString, QString>> confirmOnce(const BadEntry & e, bool withReturn) {
		std::vector<std::pair<QString, QString>> shown;
		const bool accepted = runDialog(e.model, [&](QDialog & dialog) {
			QLineEdit * field = typeInto(dialog, e.container, e.field, e.typed);
			if (field == nullptr)
				return;
			QWidget * container = e.container ? child<QWidget>(dialog, e.container) : &dialog;
			QLineEdit * focused = e.focused ? lineOf(child<QWidget>(*container, e.focused)) : field;
			if (focused != field)
				focused->setFocus();
			// (a value box holds the focus for its line edit)
			EXPECT_TRUE(QApplication::focusWidget() == focused || QApplication::focusWidget() == focused->parentWidget());
			m_criticals.clear();
			if (withReturn)
				QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
			else	// the press gives OK the focus
				QTest::mouseClick(child<QDialogButtonBox>(dialog, "buttonBox")->button(QDialogButtonBox::Ok), Qt::LeftButton);
			shown = m_criticals;
		});
		EXPECT_FALSE(accepted) << "a bad entry is refused";
		return shown;
	}
};

} // namespace


TEST_F(OneBoxTest, BadTypedValueGivesOneBoxPerOk) {
	for (const BadEntry & e : badEntries()) {
		for (bool withReturn : { false, true }) {
			SCOPED_TRACE(std::string(e.name) + (withReturn ? ", Return" : ", OK button"));
			const std::vector<std::pair<QString, QString>> shown = confirmOnce(e, withReturn);
			EXPECT_EQ(shown.size(), 1u);
			if (!shown.empty()) {
				EXPECT_FALSE(shown[0].second.isEmpty());
			}
		}
	}
}


TEST_F(OneBoxTest, BadLimitLeftForAnotherFieldGivesOneBoxAtOnce) {
	// the box puts the focus back into the refused field: the field left ends its edit too
	std::vector<std::pair<QString, QString>> shown;
	runDialog(indoor(Interface::CTI_IndoorWTA, Interface::IWTA_IndoorWTAUserData), [&](QDialog & dialog) {
		QLineEdit * field = typeInto(dialog, "widgetInterfaceWTA2014", "lineEditWTARHHigh", "120");
		ASSERT_NE(field, nullptr);
		m_criticals.clear();
		child<QLineEdit>(dialog, "lineEditWTARHLow")->setFocus(Qt::TabFocusReason);
		shown = m_criticals;
		EXPECT_EQ(QApplication::focusWidget(), field) << "the refused field has the focus";
	});
	ASSERT_EQ(shown.size(), 1u);
	EXPECT_TRUE(shown[0].second.startsWith("Not taken: \"120\"")) << shown[0].second.toStdString();
}
