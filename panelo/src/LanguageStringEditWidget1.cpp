/*
 * Edits one language of a multi-language string in a line edit, with a tool button that opens a
 * dialog for the whole string. m_string holds the value; typing writes to it under
 * m_currentLanguage, and an accepted dialog replaces it. Call setLanguages before
 * setMultiLanguageString, which uses the current language to pick the text shown.
 */
#include "Panelo/LanguageStringEditWidget1.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

#include "Panelo/Dialogs.h"
#include "Panelo/LanguageStringEditDialog3.h"
#include "Panelo/LanguageStringEditWidget3.h"

namespace Panelo {

struct LanguageStringEditWidget1::Form {
	QHBoxLayout *	horizontalLayout;
	QLineEdit *		lineEdit;
	QToolButton *	toolButton;

	void setupUi(QWidget * w) {
		if (w->objectName().isEmpty())
			w->setObjectName("Panelo__LanguageStringEditWidget1");
		w->resize(394, 22);
		w->setWindowTitle(QCoreApplication::translate("Panelo::LanguageStringEditWidget1", "Form"));
		horizontalLayout = new QHBoxLayout(w);
		horizontalLayout->setObjectName("horizontalLayout");
		horizontalLayout->setContentsMargins(0, 0, 0, 0);
		lineEdit = new QLineEdit(w);
		lineEdit->setObjectName("lineEdit");
		horizontalLayout->addWidget(lineEdit);
		toolButton = new QToolButton(w);
		toolButton->setObjectName("toolButton");
		toolButton->setText(QCoreApplication::translate("Panelo::LanguageStringEditWidget1", "..."));
		horizontalLayout->addWidget(toolButton);
		// Connects the on_lineEdit_textChanged and on_toolButton_clicked slots by object name, so
		// the names set above must match the slot names.
		QMetaObject::connectSlotsByName(w);
	}
};

LanguageStringEditWidget1::LanguageStringEditWidget1(QWidget * parent) :
	QWidget(parent),
	m_ui(new Form),
	m_string(std::string())
{
	m_ui->setupUi(this);
	connect(m_ui->lineEdit, &QLineEdit::editingFinished, this, &LanguageStringEditWidget1::editingFinished);
}

LanguageStringEditWidget1::~LanguageStringEditWidget1() {
	// Frees just the struct of pointers; the child widgets belong to this widget through Qt
	// parenting.
	delete m_ui;
}

QLineEdit * LanguageStringEditWidget1::lineEdit() const {
	return m_ui->lineEdit;
}

QToolButton * LanguageStringEditWidget1::toolButton() const {
	return m_ui->toolButton;
}

void LanguageStringEditWidget1::setLanguages(const std::string & currentLanguage, const std::string & thirdLanguage,
	bool showLanguageSelection)
{
	// The displayed text is not refreshed here.
	m_currentLanguage = currentLanguage;
	m_thirdLanguage = thirdLanguage;
	m_showLanguageSelection = showLanguageSelection;
}

void LanguageStringEditWidget1::setMultiLanguageString(const ZEK::MultiLanguageString & str) {
	m_string = str;
	// the current language's text, else the English one, else the encoded form of all languages
	std::string text = m_string.string(m_currentLanguage, false);
	if (text.empty())
		text = m_string.string("en", true);
	// setText emits textChanged synchronously. With current language "de" and only an English
	// text, the field shows the English one, and without the flag it would be stored as German.
	m_filling = true;
	m_ui->lineEdit->setText(QString::fromStdString(text));
	m_filling = false;
}

void LanguageStringEditWidget1::setReadOnly(bool readOnly) {
	m_readOnly = readOnly;
	m_ui->lineEdit->setReadOnly(readOnly);
}

void LanguageStringEditWidget1::setText(const QString & text) {
	m_string.setString(text.toStdString(), m_currentLanguage);
}

void LanguageStringEditWidget1::on_lineEdit_textChanged(const QString & arg1) {
	// a fallback text shown by the program is no text of the current language
	if (m_filling)
		return;
	m_string.setString(arg1.toStdString(), m_currentLanguage);
	emit textChanged(m_string);
}

void LanguageStringEditWidget1::on_toolButton_clicked() {
	// The dialog lives on the stack and edits its own m_widget, so a cancel leaves m_string as it
	// was.
	LanguageStringEditDialog3 dlg(m_currentLanguage, m_showLanguageSelection, nullptr);
	dlg.setWindowTitle(m_dialogTitle);
	dlg.m_widget->set3rdLanguage(m_thirdLanguage);
	dlg.m_widget->setMultiLanguageString(m_string);
	dlg.m_widget->setReadOnly(m_readOnly);
	if (Dialogs::exec(dlg) != QDialog::Accepted)
		return;
	// Filling the field is guarded by m_filling, so accepting emits editingFinished but not
	// textChanged.
	setMultiLanguageString(dlg.m_widget->multiLanguageString());
	emit editingFinished();
}

} // namespace Panelo
