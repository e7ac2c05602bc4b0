#include <gtest/gtest.h>

#include <QApplication>

#include <Panelo/Dialogs.h>
#include <Panelo/ValidatingLineEdit.h>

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
			m_edit->setText("12");
			m_edit->setEnabled(enabled);
			m_edit->deselect();
			const bool ok = c.numberCheck ? m_dialog.checkNumberInput(m_edit) : m_dialog.checkInput(m_edit);
			EXPECT_FALSE(ok);
			EXPECT_EQ(m_messages, QStringList{ c.message });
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
