#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>

#include <QApplication>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QLineEdit>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableWidget>
#include <QTest>
#include <QToolTip>
#include <QVBoxLayout>
#include <QWizard>

#include <Panelo/LanguageHandler.h>
#include <Panelo/ValidatingLineEdit.h>
#include <KorvinaTest/TipScreenshot.h>

#include "PaneloDesktopTest.h"

using Panelo::LanguageHandler;

namespace {

/*! A delegate that edits a cell with a validating line edit (0 to 100) and stores only a taken number. */
class ValidatingCellDelegate : public QStyledItemDelegate {
public:
	using QStyledItemDelegate::QStyledItemDelegate;
	QWidget * createEditor(QWidget * parent, const QStyleOptionViewItem &, const QModelIndex &) const override {
		Panelo::ValidatingLineEdit * e = new Panelo::ValidatingLineEdit(parent);
		e->setup(0, 100, "A width from 0 to 100 cm.", true, true);
		return e;
	}
	void setModelData(QWidget * editor, QAbstractItemModel * model, const QModelIndex & index) const override {
		Panelo::ValidatingLineEdit * e = static_cast<Panelo::ValidatingLineEdit *>(editor);
		if (e->isValid())
			model->setData(index, e->text());
	}
};

/*! Where the number is typed. */
enum class Field {
	CellLineEdit,	// a table cell edited by a validating line edit
	CellSpinBox,	// a table cell edited by the view's own spin box
	LineEdit		// a validating line edit of the dialog
};

const char * fieldName(Field f) {
	switch (f) {
		case Field::CellLineEdit:	return "cell line edit";
		case Field::CellSpinBox:	return "cell spin box";
		case Field::LineEdit:		return "line edit";
	}
	return "";
}

/*! The fields of a dialog page: a table of one number cell holding 7, a validating line edit
	holding 7 and a name field. */
struct Fields {
	explicit Fields(QWidget * page, Field field) {
		QVBoxLayout * layout = new QVBoxLayout(page);
		m_table = new QTableWidget(2, 1);
		QTableWidgetItem * item = new QTableWidgetItem;
		if (field == Field::CellSpinBox) {
			item->setData(Qt::EditRole, 7.0);
		}
		else {
			item->setData(Qt::EditRole, QString("7"));
			m_table->setItemDelegate(new ValidatingCellDelegate(m_table));
		}
		m_table->setItem(0, 0, item);
		layout->addWidget(m_table);
		m_edit = new Panelo::ValidatingLineEdit;
		m_edit->setup(0, 100, "A width from 0 to 100 cm.", true, true);
		m_edit->setValue(7);
		layout->addWidget(m_edit);
		m_name = new QLineEdit;
		layout->addWidget(m_name);
	}

	/*! Gives the field the focus (an open cell editor for a cell) and types the text over its own. */
	QWidget * type(Field field, const QString & text) {
		QWidget * input = m_edit;
		if (field != Field::LineEdit) {
			m_table->setFocus();
			m_table->setCurrentCell(0, 0);
			m_table->editItem(m_table->item(0, 0));
			QCoreApplication::processEvents();
			input = QApplication::focusWidget();
		}
		else {
			m_edit->setFocus();
		}
		QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(input, text);
		return input;
	}

	/*! The editor open on the cell; nullptr when the cell is closed. */
	QWidget * cellEditor() const { return m_table->indexWidget(m_table->model()->index(0, 0)); }
	QString cell() const { return m_table->item(0, 0)->data(Qt::EditRole).toString(); }

	QTableWidget *					m_table = nullptr;
	Panelo::ValidatingLineEdit *	m_edit = nullptr;
	QLineEdit *						m_name = nullptr;
};

class RefusedFieldDialogsTest : public PaneloDesktopTest {
protected:
	void TearDown() override {
		QToolTip::hideText();
		PaneloDesktopTest::TearDown();
	}
};

void settle() {
	for (int i = 0; i < 3; ++i) {
		QCoreApplication::processEvents();
		QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
	}
}

/*! The window with the tool tip over it, written to the screenshot directory. */
void saveScreenshot(QWidget * window, const QString & name) {
	KorvinaTest::saveWindowWithTip(window, QString(KORVINA_SCREENSHOT_DIR), name);
}

/*! A dialog with the fields and OK / Cancel, shown and active. */
struct FieldDialog {
	explicit FieldDialog(Field field) : m_dialog(new QDialog), m_fields(new QWidget, field) {
		QVBoxLayout * layout = new QVBoxLayout(m_dialog.get());
		layout->addWidget(m_fields.m_table->parentWidget());
		m_buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
		QObject::connect(m_buttons, &QDialogButtonBox::accepted, m_dialog.get(), &QDialog::accept);
		QObject::connect(m_buttons, &QDialogButtonBox::rejected, m_dialog.get(), &QDialog::reject);
		layout->addWidget(m_buttons);
		m_dialog->resize(360, 300);
		m_dialog->show();
		QApplication::setActiveWindow(m_dialog.get());
		settle();
	}
	QPushButton * ok() const { return m_buttons->button(QDialogButtonBox::Ok); }
	bool accepted() const { return m_dialog->result() == QDialog::Accepted; }

	std::unique_ptr<QDialog>	m_dialog;
	Fields						m_fields;
	QDialogButtonBox *			m_buttons = nullptr;
};

} // namespace


// A click on OK takes the focus from a refused text in a table cell: the cell's editor stays open
// (the view would close it and the cell keep its old number), the click is held back and the
// editor gets the focus back. A refused text left by Tab (a field elsewhere has the focus) holds
// OK back too, clicked or pressed by Enter or Space. Cancel then is no accept and goes through.
TEST_P(RefusedFieldDialogsTest, OkIsHeldBackWhileAFieldShowsARefusedText) {
	enum class Road { ClickOk, TabThenClickOk, TabThenEnter, TabThenSpaceOnOk };
	const std::pair<Road, const char *> roads[] = { { Road::ClickOk, "click on OK" },
		{ Road::TabThenClickOk, "Tab, click on OK" }, { Road::TabThenEnter, "Tab, Enter" },
		{ Road::TabThenSpaceOnOk, "Tab, Space on OK" } };
	for (const Field field : { Field::CellLineEdit, Field::CellSpinBox, Field::LineEdit }) {
		for (const auto & road : roads) {
			// a spin box gives its old number back when it is left (and names the reason): only
			// the click that left it is held back
			if (field == Field::CellSpinBox && road.first != Road::ClickOk)
				continue;
			SCOPED_TRACE(std::string(fieldName(field)) + ", " + road.second);
			FieldDialog d(field);
			QWidget * input = d.m_fields.type(field, field == Field::CellSpinBox ? "1e" : "1,5");
			if (road.first != Road::ClickOk) {
				d.m_fields.m_name->setFocus(Qt::TabFocusReason);
				settle();
			}
			QToolTip::hideText();
			switch (road.first) {
				case Road::ClickOk:
				case Road::TabThenClickOk:
					QTest::mouseClick(d.ok(), Qt::LeftButton);
					break;
				case Road::TabThenEnter:
					QTest::keyClick(d.m_fields.m_name, Qt::Key_Return);
					break;
				case Road::TabThenSpaceOnOk:
					d.ok()->setFocus(Qt::TabFocusReason);
					settle();
					QTest::keyClick(d.ok(), Qt::Key_Space);
					break;
			}
			settle();
			EXPECT_FALSE(d.accepted()) << "the dialog was accepted";
			EXPECT_TRUE(d.m_dialog->isVisible());
			EXPECT_EQ(d.m_fields.cell(), "7");
			if (field != Field::LineEdit) {
				ASSERT_EQ(d.m_fields.cellEditor(), input) << "the cell's editor was closed";
			}
			QWidget * focus = QApplication::focusWidget();
			EXPECT_TRUE(focus == input || (focus != nullptr && focus->parentWidget() == input));
			EXPECT_TRUE(QToolTip::isVisible() && !QToolTip::text().isEmpty());
			if (field != Field::CellSpinBox) {
				EXPECT_TRUE(QToolTip::text().contains("decimal point")) << QToolTip::text().toStdString();
				EXPECT_EQ(static_cast<QLineEdit *>(input)->text(), "1,5");
			}
			else {
				EXPECT_TRUE(QToolTip::text().contains("\"1e\"")) << QToolTip::text().toStdString();
			}
		}
	}
	// Cancel (after Tab) undoes the text: nothing is taken, nothing held
	FieldDialog d(Field::LineEdit);
	d.m_fields.type(Field::LineEdit, "1,5");
	d.m_fields.m_name->setFocus(Qt::TabFocusReason);
	settle();
	QTest::mouseClick(d.m_buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
	settle();
	EXPECT_FALSE(d.m_dialog->isVisible());
	EXPECT_FALSE(d.accepted());
}


// Mended, the text is taken and OK closes the dialog at once; Escape in the cell gives the old
// number back, and OK then is no longer held.
TEST_P(RefusedFieldDialogsTest, AMendedOrUndoneTextLetsOkThrough) {
	{
		FieldDialog d(Field::CellLineEdit);
		QWidget * input = d.m_fields.type(Field::CellLineEdit, "1,5");
		QTest::mouseClick(d.ok(), Qt::LeftButton);
		settle();
		ASSERT_FALSE(d.accepted());
		QTest::keyClick(input, Qt::Key_A, Qt::ControlModifier);
		QTest::keyClicks(input, "1.5");
		QTest::mouseClick(d.ok(), Qt::LeftButton);
		settle();
		EXPECT_TRUE(d.accepted());
		EXPECT_EQ(d.m_fields.cell(), "1.5");
	}
	{
		FieldDialog d(Field::CellLineEdit);
		QWidget * input = d.m_fields.type(Field::CellLineEdit, "1,5");
		QTest::keyClick(input, Qt::Key_Escape);
		settle();
		EXPECT_EQ(d.m_fields.cellEditor(), nullptr);
		QTest::mouseClick(d.ok(), Qt::LeftButton);
		settle();
		EXPECT_TRUE(d.accepted());
		EXPECT_EQ(d.m_fields.cell(), "7");
	}
}


// A wizard's Next (clicked, or by its Alt letter after Tab) and Finish are held back while a
// field of the page shows a refused text: the wizard stays on the page with the text.
TEST_P(RefusedFieldDialogsTest, AWizardStaysOnThePageOfARefusedText) {
	for (const Field field : { Field::CellLineEdit, Field::CellSpinBox, Field::LineEdit }) {
		for (const bool byShortcut : { false, true }) {
			if (field == Field::CellSpinBox && byShortcut)
				continue;
			SCOPED_TRACE(std::string(fieldName(field)) + (byShortcut ? ", Tab, Alt+N" : ", click on Next"));
			QWizard wizard;
			wizard.setWizardStyle(QWizard::ClassicStyle);
			QWizardPage * first = new QWizardPage;
			Fields fields(first, field);
			wizard.addPage(first);
			wizard.addPage(new QWizardPage);
			wizard.show();
			QApplication::setActiveWindow(&wizard);
			settle();
			QWidget * input = fields.type(field, field == Field::CellSpinBox ? "0,24" : "1,5");
			QAbstractButton * next = wizard.button(QWizard::NextButton);
			if (byShortcut) {
				fields.m_name->setFocus(Qt::TabFocusReason);
				settle();
				QTest::keyClick(fields.m_name, Qt::Key_N, Qt::AltModifier);
			}
			else {
				QTest::mouseClick(next, Qt::LeftButton);
			}
			settle();
			EXPECT_EQ(wizard.currentPage(), first) << "the wizard moved on";
			EXPECT_EQ(fields.cell(), "7");
			if (field != Field::LineEdit) {
				EXPECT_EQ(fields.cellEditor(), input) << "the cell's editor was closed";
			}
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("decimal point"))
				<< QToolTip::text().toStdString();
			if (field == Field::CellSpinBox && GetParam() == std::string("C"))
				saveScreenshot(&wizard, "refused_cell_wizard_next.png");
			QToolTip::hideText();
		}
	}
}


// Enter on a text the line edit does not take names the reason, pasted as typed: the field does
// not only turn red.
TEST_P(RefusedFieldDialogsTest, EnterOnAPastedRefusedTextNamesTheReason) {
	for (const bool pasted : { false, true }) {
		SCOPED_TRACE(pasted ? "pasted" : "typed");
		FieldDialog d(Field::LineEdit);
		Panelo::ValidatingLineEdit * edit = d.m_fields.m_edit;
		if (pasted) {
			edit->setFocus();
			QApplication::clipboard()->setText("0,015");
			edit->selectAll();
			QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
		}
		else {
			d.m_fields.type(Field::LineEdit, "0,015");
		}
		ASSERT_EQ(edit->text(), "0,015");
		QToolTip::hideText();
		QTest::keyClick(edit, Qt::Key_Return);
		settle();
		EXPECT_FALSE(d.accepted()) << "Enter accepted the dialog";
		EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("\"0,015\"")
			&& QToolTip::text().contains("'0.015'")) << QToolTip::text().toStdString();
		if (pasted && GetParam() == std::string("C"))
			saveScreenshot(d.m_dialog.get(), "refused_pasted_text_enter.png");
	}
}

// A refused text on a tab page the user has left (Ctrl+Tab) still holds OK back, clicked or by
// Enter on the page in front: the field's page comes forward, the field has the focus and names
// its reason, and its text stays. A field hidden otherwise holds nothing back.
TEST_P(RefusedFieldDialogsTest, ARefusedTextOnATabNotInFrontHoldsOkBack) {
	enum class Road { ClickOk, EnterOnOtherTab };
	// (an open cell editor holds Ctrl+Tab itself: its page is never left)
	for (const Field field : { Field::LineEdit }) {
		for (const Road road : { Road::ClickOk, Road::EnterOnOtherTab }) {
			SCOPED_TRACE(std::string(fieldName(field)) + (road == Road::ClickOk ? ", click on OK" : ", Enter"));
			QDialog dialog;
			QVBoxLayout * layout = new QVBoxLayout(&dialog);
			QTabWidget * tabs = new QTabWidget;
			QWidget * first = new QWidget;
			Fields fields(first, field);
			tabs->addTab(first, "Basic");
			QWidget * second = new QWidget;
			QLineEdit * other = new QLineEdit;
			(new QVBoxLayout(second))->addWidget(other);
			tabs->addTab(second, "Other");
			layout->addWidget(tabs);
			QDialogButtonBox * buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
			QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
			layout->addWidget(buttons);
			dialog.resize(360, 300);
			dialog.show();
			QApplication::setActiveWindow(&dialog);
			settle();
			QWidget * input = fields.type(field, "1,5");
			QTest::keyClick(input, Qt::Key_Tab, Qt::ControlModifier);
			settle();
			ASSERT_EQ(tabs->currentIndex(), 1);
			ASSERT_FALSE(input->isVisible());
			other->setFocus(Qt::TabFocusReason);
			settle();
			QToolTip::hideText();
			if (road == Road::ClickOk)
				QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
			else
				QTest::keyClick(other, Qt::Key_Return);
			settle();
			EXPECT_NE(dialog.result(), QDialog::Accepted) << "the dialog was accepted";
			EXPECT_TRUE(dialog.isVisible());
			EXPECT_EQ(tabs->currentIndex(), 0) << "the field's tab was not brought forward";
			EXPECT_EQ(fields.cell(), "7");
			EXPECT_EQ(static_cast<QLineEdit *>(input)->text(), "1,5");
			QWidget * focus = QApplication::focusWidget();
			EXPECT_TRUE(focus == input || (focus != nullptr && focus->parentWidget() == input));
			EXPECT_TRUE(QToolTip::isVisible() && QToolTip::text().contains("decimal point"))
				<< QToolTip::text().toStdString();
			EXPECT_TRUE(LanguageHandler::holdRefusedText(&dialog));
		}
	}
	{
		// a field hidden on the page in front (a closed group) is out of play
		QDialog dialog;
		Fields fields(&dialog, Field::LineEdit);
		dialog.show();
		QApplication::setActiveWindow(&dialog);
		settle();
		fields.type(Field::LineEdit, "1,5");
		fields.m_name->setFocus(Qt::TabFocusReason);
		settle();
		ASSERT_NE(LanguageHandler::refusedFieldIn(&dialog), nullptr);
		fields.m_edit->hide();
		EXPECT_EQ(LanguageHandler::refusedFieldIn(&dialog), nullptr);
	}
}


// A button that leaves the window without its fields (Cancel, Close, Abort, Discard, No, a
// wizard's Cancel) is never held back by a refused text, clicked with the focus still in the
// field: the window closes unaccepted and nothing of the text is stored.
TEST_P(RefusedFieldDialogsTest, ALeavingButtonClosesOverARefusedText) {
	const std::pair<QDialogButtonBox::StandardButton, const char *> buttons[] = {
		{ QDialogButtonBox::Cancel, "Cancel" }, { QDialogButtonBox::Close, "Close" },
		{ QDialogButtonBox::Abort, "Abort" }, { QDialogButtonBox::Discard, "Discard" },
		{ QDialogButtonBox::No, "No" } };
	for (const Field field : { Field::CellLineEdit, Field::CellSpinBox, Field::LineEdit }) {
		for (const auto & b : buttons) {
			SCOPED_TRACE(std::string(fieldName(field)) + ", " + b.second);
			FieldDialog d(field);
			d.m_buttons->setStandardButtons(QDialogButtonBox::Ok | b.first);
			QPushButton * leave = d.m_buttons->button(b.first);
			ASSERT_NE(leave, nullptr);
			bool left = false;
			QObject::connect(leave, &QPushButton::clicked, d.m_dialog.get(), [&d, &left]() {
				left = true;
				d.m_dialog->reject();
			});
			d.m_fields.type(field, field == Field::CellSpinBox ? "1e" : "1,5");
			QTest::mouseClick(leave, Qt::LeftButton);
			settle();
			EXPECT_TRUE(left) << "the button was held back";
			EXPECT_FALSE(d.m_dialog->isVisible());
			EXPECT_FALSE(d.accepted());
			EXPECT_EQ(d.m_fields.cell(), "7");
		}
	}
	// a wizard's Cancel likewise, on its first click; its Next stays held
	for (const Field field : { Field::CellLineEdit, Field::LineEdit }) {
		SCOPED_TRACE(fieldName(field));
		QWizard wizard;
		wizard.setWizardStyle(QWizard::ClassicStyle);
		QWizardPage * first = new QWizardPage;
		Fields fields(first, field);
		wizard.addPage(first);
		wizard.addPage(new QWizardPage);
		wizard.show();
		QApplication::setActiveWindow(&wizard);
		settle();
		fields.type(field, "1,5");
		QTest::mouseClick(wizard.button(QWizard::NextButton), Qt::LeftButton);
		settle();
		ASSERT_EQ(wizard.currentPage(), first);
		ASSERT_TRUE(wizard.isVisible());
		QTest::mouseClick(wizard.button(QWizard::CancelButton), Qt::LeftButton);
		settle();
		EXPECT_FALSE(wizard.isVisible()) << "Cancel was held back";
		EXPECT_EQ(wizard.result(), QDialog::Rejected);
		EXPECT_EQ(fields.cell(), "7");
	}
}


INSTANTIATE_TEST_SUITE_P(Desktops, RefusedFieldDialogsTest, ::testing::Values("C", "de_DE.UTF-8"),
	[](const ::testing::TestParamInfo<const char *> & info) {
		return std::string(info.param) == "C" ? std::string("C") : std::string("German");
	});
