/*
 * Edits one multi-language string in three rows: English, the current language given at
 * construction, and a third language that comes from the combo box or from set3rdLanguage().
 * m_string holds the texts: setMultiLanguageString() fills the rows from it, and a typed change
 * goes from the textChanged slots through store() back into it and out as a signal. m_filling
 * tells the two directions apart: while it is set, changes of the line edits come from the widget
 * itself and are not stored. The slots are connected by object name, so the names given in
 * Form::setupUi() are part of the wiring.
 */
#include "Panelo/LanguageStringEditWidget3.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

namespace Panelo {

// Holds pointers without owning them: labels, line edits and combo box are children of the widget
// passed to setupUi(), which deletes them.
struct LanguageStringEditWidget3::Form {
	QGridLayout *	gridLayout;
	QLabel *		labelLanguageSelection;
	QComboBox *		comboBoxThirdLanguage;
	QFormLayout *	formLayout;
	QLabel *		labelEnglishLanguageCaption;
	QLineEdit *		lineEditEnglish;
	QLabel *		labelCurrentLanguageCaption;
	QLineEdit *		lineEditCurrent;
	QLabel *		labelThirdLanguageCaption;
	QLineEdit *		lineEdit3rdLanguage;

	void setupUi(QWidget * w) {
		const char * const CTX = "Panelo::LanguageStringEditWidget3";
		if (w->objectName().isEmpty())
			w->setObjectName("Panelo__LanguageStringEditWidget3");
		w->resize(414, 120);
		w->setWindowTitle(QCoreApplication::translate(CTX, "Form"));
		gridLayout = new QGridLayout(w);
		gridLayout->setObjectName("gridLayout");
		gridLayout->setContentsMargins(0, 0, 0, 0);
		gridLayout->setColumnStretch(1, 1);
		labelLanguageSelection = new QLabel(QCoreApplication::translate(CTX, "Third language:"), w);
		labelLanguageSelection->setObjectName("labelLanguageSelection");
		gridLayout->addWidget(labelLanguageSelection, 0, 0);
		comboBoxThirdLanguage = new QComboBox(w);
		comboBoxThirdLanguage->setObjectName("comboBoxThirdLanguage");
		gridLayout->addWidget(comboBoxThirdLanguage, 0, 1);
		formLayout = new QFormLayout();
		formLayout->setObjectName("formLayout");
		addRow(w, labelEnglishLanguageCaption, "labelEnglishLanguageCaption", QCoreApplication::translate(CTX, "en"),
			lineEditEnglish, "lineEditEnglish");
		// The captions "de" and "uu" last only until the constructor sets the language ids.
		addRow(w, labelCurrentLanguageCaption, "labelCurrentLanguageCaption", QCoreApplication::translate(CTX, "de"),
			lineEditCurrent, "lineEditCurrent");
		addRow(w, labelThirdLanguageCaption, "labelThirdLanguageCaption", QCoreApplication::translate(CTX, "uu"),
			lineEdit3rdLanguage, "lineEdit3rdLanguage");
		gridLayout->addLayout(formLayout, 1, 0, 1, 2);
	}

	// label and edit are set through the references. editName must match the middle part of a slot
	// name: "lineEditCurrent" lets on_lineEditCurrent_textChanged be found. formLayout has to
	// exist already.
	void addRow(QWidget * w, QLabel *& label, const char * labelName, const QString & caption, QLineEdit *& edit,
		const char * editName)
	{
		label = new QLabel(caption, w);
		label->setObjectName(labelName);
		edit = new QLineEdit(w);
		edit->setObjectName(editName);
		formLayout->addRow(label, edit);
	}
};

LanguageStringEditWidget3::LanguageStringEditWidget3(const std::string & currentLanguage, bool showLanguageSelection,
	QWidget * parent) :
	QWidget(parent),
	m_ui(new Form),
	m_string(std::string()),
	m_currentLanguage(currentLanguage)
{
	m_ui->setupUi(this);
	// Needs the named children, so it follows setupUi(). It also has to come before addItems(),
	// whose first entry reaches set3rdLanguage() only through the slot connected here.
	QMetaObject::connectSlotsByName(this);
	m_ui->labelLanguageSelection->setVisible(showLanguageSelection);
	m_ui->comboBoxThirdLanguage->setVisible(showLanguageSelection);
	if (showLanguageSelection) {
		// the first entry becomes current and so the third language
		m_ui->comboBoxThirdLanguage->addItems(QStringList{ "cz", "de", "fr", "es", "it", "pl", "ru", "zh" });
	}
	m_ui->labelCurrentLanguageCaption->setText(QString::fromStdString(m_currentLanguage));
	m_ui->labelThirdLanguageCaption->setText(QString::fromStdString(m_thirdLanguage));
	// Both rows would show the same text; the current row then edits "en".
	if (m_currentLanguage == "en") {
		m_ui->labelEnglishLanguageCaption->setVisible(false);
		m_ui->lineEditEnglish->setVisible(false);
	}
	connect(m_ui->lineEditCurrent, &QLineEdit::editingFinished, this, &LanguageStringEditWidget3::editingFinished);
	connect(m_ui->lineEditEnglish, &QLineEdit::editingFinished, this, &LanguageStringEditWidget3::editingFinished);
	connect(m_ui->lineEdit3rdLanguage, &QLineEdit::editingFinished, this, &LanguageStringEditWidget3::editingFinished);
}

LanguageStringEditWidget3::~LanguageStringEditWidget3() {
	delete m_ui;
}

void LanguageStringEditWidget3::set3rdLanguage(const std::string & languageId) {
	// Also ends the recursion: setCurrentIndex() below makes the combo box slot call this method
	// again. For "fr" the index goes to 2, the slot passes "fr", and that call returns here.
	if (languageId == m_thirdLanguage)
		return;
	m_thirdLanguage = languageId;
	m_ui->labelThirdLanguageCaption->setText(QString::fromStdString(languageId));
	m_filling = true;
	m_ui->lineEdit3rdLanguage->setText(QString::fromStdString(m_string.string(languageId, false)));
	m_filling = false;
	m_ui->comboBoxThirdLanguage->setCurrentIndex(
		m_ui->comboBoxThirdLanguage->findText(QString::fromStdString(languageId), Qt::MatchExactly | Qt::MatchCaseSensitive));
}

void LanguageStringEditWidget3::setMultiLanguageString(const ZEK::MultiLanguageString & str) {
	m_string = str;
	// setText() emits textChanged when the text differs. Without the flag, store() would announce
	// a change after the first row, while the other rows still show the previous string.
	m_filling = true;
	m_ui->lineEditEnglish->setText(QString::fromStdString(m_string.string("en", false)));
	m_ui->lineEditCurrent->setText(QString::fromStdString(m_string.string(m_currentLanguage, false)));
	m_ui->lineEdit3rdLanguage->setText(QString::fromStdString(m_string.string(m_thirdLanguage, false)));
	m_filling = false;
}

void LanguageStringEditWidget3::setReadOnly(bool readOnly) {
	m_ui->lineEditEnglish->setReadOnly(readOnly);
	m_ui->lineEditCurrent->setReadOnly(readOnly);
	m_ui->lineEdit3rdLanguage->setReadOnly(readOnly);
}

void LanguageStringEditWidget3::store(const QString & text, const std::string & languageId) {
	if (m_filling)
		return;
	// Stored before the signal, so that receivers get the whole string with the new text in it.
	m_string.setString(text.toStdString(), languageId);
	emit textChanged(m_string);
}

void LanguageStringEditWidget3::on_lineEditEnglish_textChanged(const QString & arg1) {
	store(arg1, "en");
}

void LanguageStringEditWidget3::on_lineEditCurrent_textChanged(const QString & arg1) {
	store(arg1, m_currentLanguage);
}

void LanguageStringEditWidget3::on_lineEdit3rdLanguage_textChanged(const QString & arg1) {
	store(arg1, m_thirdLanguage);
}

void LanguageStringEditWidget3::on_comboBoxThirdLanguage_currentTextChanged(const QString & arg1) {
	// no entry selected (a third language outside the list): the shown language stays
	if (arg1.isEmpty())
		return;
	set3rdLanguage(arg1.toStdString());
}

} // namespace Panelo
