#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QStringList>
#include <QVBoxLayout>
#include <QWidget>

#include <Panelo/Dialogs.h>

#include "KorIDName.h"

using KorIDName::Highlight;

/*! The name checks every dialog makes on OK: the box said, whether the record list is asked and with
	which name, and where the focus and selection are left for the user to correct the name. The
	dialog starts with the focus on another field and the cursor after the typed name.
*/
TEST(KorIDName, AcceptSaysWhyAndPointsAtTheName) {
	const char * const empty = "Input error: Please enter an ID name!";
	const char * const taken = "Input error: The ID name 'Wall' exists already. Please select a different ID name!";
	const char * const own = "The record '%1' exists already.";
	struct Case {
		const char *	m_typed;
		bool			m_taken;		// what the record list answers
		Highlight		m_highlight;
		const char *	m_takenText;
		const char *	m_box;			// nullptr: accepted without a box
		const char *	m_asked;		// the name the record list is asked for, nullptr: not asked
		bool			m_focused;		// the name field has the focus afterwards
		const char *	m_selected;
	};
	const Case cases[] = {
		{ "", false, Highlight::None, nullptr, empty, nullptr, false, "" },
		{ "", false, Highlight::Focus, nullptr, empty, nullptr, true, "" },
		{ " \t ", true, Highlight::None, nullptr, empty, nullptr, false, "" },
		{ " \t ", true, Highlight::Focus, nullptr, empty, nullptr, true, "" },
		{ " \t ", true, Highlight::SelectAll, nullptr, empty, nullptr, true, " \t " },
		{ " Wall\t", true, Highlight::None, nullptr, taken, "Wall", false, "" },
		{ " Wall\t", true, Highlight::Focus, nullptr, taken, "Wall", true, " Wall\t" },
		{ " Wall\t", true, Highlight::SelectAll, nullptr, taken, "Wall", true, " Wall\t" },
		{ " Wall\t", true, Highlight::None, own, "Input error: The record 'Wall' exists already.", "Wall", false, "" },
		{ " Wall\t", false, Highlight::SelectAll, own, nullptr, "Wall", false, "" },
		{ "Wall", false, Highlight::Focus, nullptr, nullptr, "Wall", false, "" },
	};
	QStringList boxes;
	Panelo::Dialogs::hooks().critical = [&](QWidget *, const QString & title, const QString & text) {
		boxes << title + ": " + text;
	};
	QWidget dialog;
	QLineEdit * const field = new QLineEdit(&dialog);
	QLineEdit * const other = new QLineEdit(&dialog);
	QVBoxLayout * const layout = new QVBoxLayout(&dialog);
	layout->addWidget(field);
	layout->addWidget(other);
	dialog.show();
	QApplication::setActiveWindow(&dialog);
	for (const Case & cs : cases) {
		SCOPED_TRACE(std::string("'") + cs.m_typed + "', highlight " + std::to_string(static_cast<int>(cs.m_highlight)));
		boxes.clear();
		field->setText(cs.m_typed);
		other->setFocus();
		ASSERT_EQ(QApplication::focusWidget(), other);
		QStringList asked;
		const bool accepted = KorIDName::accept(&dialog, field, [&](const QString & name) {
			asked << name;
			return cs.m_taken;
		}, cs.m_highlight, cs.m_takenText != nullptr ? QString(cs.m_takenText) : QString());
		EXPECT_EQ(accepted, cs.m_box == nullptr);
		EXPECT_EQ(boxes, cs.m_box != nullptr ? QStringList(cs.m_box) : QStringList());
		EXPECT_EQ(asked, cs.m_asked != nullptr ? QStringList(cs.m_asked) : QStringList());
		EXPECT_EQ(QApplication::focusWidget(), cs.m_focused ? field : other);
		EXPECT_EQ(field->selectedText(), QString(cs.m_selected));
		EXPECT_EQ(field->text(), QString(cs.m_typed));
	}
}
