/*
 * Runs the input checks of KorBasicEditDialog on a single edit and looks at the verdict, the
 * reported message and where selection and focus end up. The fixture replaces the hook for
 * critical boxes, so a failed check records its text in m_messages instead of opening a box. Each
 * case therefore empties that list before it calls a check.
 */
#include <gtest/gtest.h>

#include <QApplication>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>
#include <ZEK/Unit.h>

#include "KorBasicEditDialog.h"

namespace {

/*! A dialog with one edit accepting 0 < x < 10, whose boxes are recorded. */
class KorBasicEditDialogTest : public ::testing::Test {
protected:
	void SetUp() override {
		m_edit = new Panelo::ValidatingLineEdit(&m_dialog);
		m_edit->setup(0, 10, "Between 0 and 10, please.");
		Panelo::Dialogs::hooks().critical = [this](QWidget * parent, const QString & title, const QString & text) {
			EXPECT_EQ(parent, &m_dialog);
			EXPECT_TRUE(title.isEmpty());
			m_messages.push_back(text);
		};
		m_dialog.show();
		// Focus is granted within the active window, so hasFocus() below depends on this call.
		QApplication::setActiveWindow(&m_dialog);
	}

	KorBasicEditDialog				m_dialog{ nullptr };
	Panelo::ValidatingLineEdit *	m_edit = nullptr;
	QStringList						m_messages;
};

} // namespace


TEST_F(KorBasicEditDialogTest, InvalidTextIsReportedAndSelectedWhateverTheEnabledState) {
	const struct {
		const char *	name;
		bool			numberCheck;
		const char *	message;
	} cases[] = {
		{ "checkInput", false, "Between 0 and 10, please." },
		{ "checkNumberInput", true, "A number is expected here." },
	};
	for (const auto & c : cases) {
		for (const bool enabled : { true, false }) {
			SCOPED_TRACE(std::string(c.name) + (enabled ? " enabled" : " disabled"));
			m_messages.clear();
			m_edit->setEnabled(true);
			// 12 lies outside 0 to 10. checkNumberInput refuses it as well, although it is a
			// number; the two checks differ here in their message, not in their verdict.
			m_edit->setText("12");
			m_edit->setEnabled(enabled);
			// Clears any selection, so the one found below comes from the check.
			m_edit->deselect();
			const bool ok = c.numberCheck ? m_dialog.checkNumberInput(m_edit) : m_dialog.checkInput(m_edit);
			EXPECT_FALSE(ok);
			EXPECT_EQ(m_messages, QStringList{ c.message });
			// A disabled widget cannot take the focus, so these two are expected of the enabled
			// edit alone.
			if (enabled) {
				EXPECT_EQ(m_edit->selectedText(), "12");
				EXPECT_TRUE(m_edit->hasFocus());
			}
		}
	}
}


TEST_F(KorBasicEditDialogTest, ValidTextPassesWithoutBox) {
	m_edit->setText("2.5");
	EXPECT_TRUE(m_dialog.checkInput(m_edit));
	EXPECT_TRUE(m_dialog.checkNumberInput(m_edit));
	EXPECT_TRUE(m_messages.isEmpty());
	EXPECT_DOUBLE_EQ(m_edit->m_lastValidValue, 2.5);
}


TEST_F(KorBasicEditDialogTest, RangeBoxHasATitleAndQuotesTheValueInAllItsDigits) {
	// the typed value one step past a limit must not be quoted as the limit it passed
	QStringList titles;
	// Replaces the fixture's hook, which expects an empty title.
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		titles << title;
		m_messages << text;
	};
	// Widens the edit's own limits, so the typed values are valid there and fail against the
	// physical range.
	m_edit->setup(-1e9, 1e9, "A number, please.");
	// With six significant digits the first two values would be quoted as -273.15 and 200, the
	// very limits they exceed.
	const struct { const char * typed; const char * quoted; } cases[] = {
		{ "-273.15000000000003", "The value -273.15000000000003 C is below absolute zero (-273.15 C)." },
		{ "200.0000000000001", "The value 200.0000000000001 C is above 200 C." },
		{ "1234567.25", "The value 1234567.25 C is above 200 C." },
	};
	for (const auto & c : cases) {
		SCOPED_TRACE(c.typed);
		titles.clear();
		m_messages.clear();
		m_edit->setText(c.typed);
		EXPECT_FALSE(m_dialog.checkRange(m_edit, ZEK::Unit("C"), KORVINA::PhysicalRange::Temperature));
		EXPECT_EQ(titles, QStringList{ "Input error" });
		EXPECT_EQ(m_messages, QStringList{ c.quoted });
	}
	// The upper limit itself is allowed.
	m_edit->setText("200");
	EXPECT_TRUE(m_dialog.checkRange(m_edit, ZEK::Unit("C"), KORVINA::PhysicalRange::Temperature));
}
