/*
 * Builds the text that a material reference stores from one of four storage locations plus a file
 * name or a path. select() sets up the controls, runs the dialog and reports acceptance;
 * referenceText() then reads the result from the reference label, which is the only place it is
 * kept. Two methods write that label: on_lineEditFilename_textChanged() for the three locations
 * with a placeholder and takeFilePath() for the absolute path. Both finish with updateOkButton(),
 * so an entry without a name or path cannot be accepted.
 */
#include "KorMaterialSelectSavePathDialog.h"

#include <QDialogButtonBox>
#include <QDir>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <Panelo/BrowseFilenameWidget.h>
#include <Panelo/Dialogs.h>

#include "KorGuiUtils.h"
#include "KorProjectHandler.h"

namespace {

const char * const EXTENSION = ".m6";

// "wall" becomes "wall.m6" and "wall.m6" stays as it is. An empty name gives ".m6", so the result
// is never empty and cannot tell whether a name was entered.
QString withExtension(const QString & name) {
	return name.endsWith(EXTENSION) ? name : name + EXTENSION;
}

// The null test has to come first; select() relies on this result before it asks the handler for
// the project file.
bool hasProject() {
	return KorProjectHandler::instance() != nullptr && KorProjectHandler::instance()->isValid();
}

} // namespace


KorMaterialSelectSavePathDialog::KorMaterialSelectSavePathDialog(QWidget * parent) :
	QDialog(parent)
{
	setObjectName("KorMaterialSelectSavePathDialog");
	setWindowTitle(tr("Select storage location for new material database file"));
	resize(720, 367);
	QGridLayout * grid = new QGridLayout(this);
	grid->setObjectName("gridLayout_2");
	QLabel * question = new QLabel(tr("Where should the new material file be placed?"), this);
	question->setObjectName("label");
	grid->addWidget(question, 0, 0, 1, 2);

	QGridLayout * options = new QGridLayout;
	options->setObjectName("gridLayout");
	options->addItem(new QSpacerItem(20, 10, QSizePolicy::Fixed, QSizePolicy::Minimum), 0, 0);
	const QString texts[4] = {
		tr("Directory of current project"),
		tr("Save inside 'materials' sub-directory of current project"),
		tr("User material database"),
		tr("Somewhere else (absolute file path)")
	};
	for (int i = 0; i < 4; ++i) {
		// The common parent makes the buttons exclusive: checking one unchecks the other three.
		m_radioButtons[i] = new QRadioButton(texts[i], this);
		m_radioButtons[i]->setObjectName(QString("radioButtonLoc%1").arg(i));
		options->addWidget(m_radioButtons[i], i, 1);
	}
	// Checked before the slots are connected, because they use the line edits, the label and the
	// button box, which do not exist yet.
	m_radioButtons[0]->setChecked(true);
	grid->addLayout(options, 1, 0, 1, 2);

	m_labelFilename = new QLabel(tr("Filename:"), this);
	m_labelFilename->setObjectName("labelFilename");
	m_lineEditFilename = new QLineEdit(this);
	m_lineEditFilename->setObjectName("lineEditFilename");
	grid->addWidget(m_labelFilename, 2, 0);
	grid->addWidget(m_lineEditFilename, 2, 1);
	m_labelFilepath = new QLabel(tr("File path:"), this);
	m_labelFilepath->setObjectName("labelFilepath");
	m_lineEditFilepath = new Panelo::BrowseFilenameWidget(this);
	m_lineEditFilepath->setObjectName("lineEditFilepath");
	grid->addWidget(m_labelFilepath, 3, 0);
	grid->addWidget(m_lineEditFilepath, 3, 1);
	QLabel * referenceCaption = new QLabel(tr("Reference:"), this);
	referenceCaption->setObjectName("label_2");
	m_labelReference = new QLabel(this);
	m_labelReference->setObjectName("labelReference");
	// A file name with characters such as "<" must appear literally and not be taken for rich
	// text.
	m_labelReference->setTextFormat(Qt::PlainText);
	grid->addWidget(referenceCaption, 4, 0);
	grid->addWidget(m_labelReference, 4, 1);
	grid->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding), 5, 0);
	m_buttonBox = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
	m_buttonBox->setObjectName("buttonBox");
	grid->addWidget(m_buttonBox, 6, 0, 1, 2);
	grid->setColumnStretch(1, 1);
	connect(m_buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
	connect(m_buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);
	// the path widget reports only finished edits; OK follows every keystroke
	if (QLineEdit * pathEdit = m_lineEditFilepath->findChild<QLineEdit *>())
		connect(pathEdit, &QLineEdit::textChanged, this, [this]() { updateOkButton(); });
	// Connects the on_<object name>_<signal> slots, so it has to follow the creation and naming of
	// all children; renaming an object silently cuts its slot off.
	QMetaObject::connectSlotsByName(this);
}


bool KorMaterialSelectSavePathDialog::select(int location, const QString & proposedFileName) {
	const bool project = hasProject();
	m_radioButtons[0]->setEnabled(project);
	m_radioButtons[1]->setEnabled(project);
	int checked = (location >= 1 && location <= 3) ? location : 0;
	// Both project locations are disabled without a project, so the choice moves on to the user
	// database: location 1 becomes 2, while 3 is kept. A location outside 1 to 3 has already
	// become 0.
	if (!project && checked < 2)
		checked = 2;
	m_radioButtons[checked]->setChecked(true);

	m_lineEditFilename->setText(proposedFileName);
	// Called directly because setText() sends no signal when the text is the same as in the
	// previous call.
	on_lineEditFilename_textChanged(m_lineEditFilename->text());

	const QString projectDir = project
			? QFileInfo(KorProjectHandler::instance()->projectFile()).absolutePath() : QDir::currentPath();
	m_lineEditFilepath->setup(QDir(projectDir).absoluteFilePath(proposedFileName), true, false,
							  tr("Material files (*.m6)"),
							  KorGuiUtils::fileDialogOptions().testFlag(QFileDialog::DontUseNativeDialog));
	// The toggled slots stay silent if the wanted button was already checked, so row and reference
	// are brought up to date here, after setup() has given the path widget its path.
	showPathRow(m_radioButtons[3]->isChecked());
	if (m_radioButtons[3]->isChecked())
		takeFilePath();
	else
		on_lineEditFilename_textChanged(m_lineEditFilename->text());
	return Panelo::Dialogs::exec(*this) == QDialog::Accepted;
}


QString KorMaterialSelectSavePathDialog::referenceText() const {
	return m_labelReference->text();
}


// With "wall" and the third option the label shows "${User Material Database}/wall.m6". For the
// absolute option only the bare name is written, which select() replaces through takeFilePath().
void KorMaterialSelectSavePathDialog::on_lineEditFilename_textChanged(const QString & text) {
	const QString name = withExtension(text);
	QString reference;
	if (m_radioButtons[0]->isChecked())
		reference = "${Project Directory}/" + name;
	else if (m_radioButtons[1]->isChecked())
		reference = "${Project Directory}/materials/" + name;
	else if (m_radioButtons[2]->isChecked())
		reference = "${User Material Database}/" + name;
	else
		reference = name;
	m_labelReference->setText(reference);
	updateOkButton();
}


void KorMaterialSelectSavePathDialog::on_lineEditFilepath_editingFinished() {
	takeFilePath();
}


void KorMaterialSelectSavePathDialog::on_lineEditFilepath_returnPressed() {
	takeFilePath();
}


// Leaving this option rebuilds the reference from the file name. The slot of the newly checked
// option does the same, so the order in which the two run does not matter.
void KorMaterialSelectSavePathDialog::on_radioButtonLoc3_toggled(bool checked) {
	showPathRow(checked);
	if (checked)
		takeFilePath();
	else
		on_lineEditFilename_textChanged(m_lineEditFilename->text());
}


void KorMaterialSelectSavePathDialog::on_radioButtonLoc0_toggled(bool checked) {
	if (checked)
		on_lineEditFilename_textChanged(m_lineEditFilename->text());
}


void KorMaterialSelectSavePathDialog::on_radioButtonLoc1_toggled(bool checked) {
	if (checked)
		on_lineEditFilename_textChanged(m_lineEditFilename->text());
}


void KorMaterialSelectSavePathDialog::on_radioButtonLoc2_toggled(bool checked) {
	if (checked)
		on_lineEditFilename_textChanged(m_lineEditFilename->text());
}


// Hidden fields keep their contents, so switching between the options loses neither the name nor
// the path.
void KorMaterialSelectSavePathDialog::showPathRow(bool absolute) {
	m_labelFilename->setVisible(!absolute);
	m_lineEditFilename->setVisible(!absolute);
	m_labelFilepath->setVisible(absolute);
	m_lineEditFilepath->setVisible(absolute);
}


void KorMaterialSelectSavePathDialog::takeFilePath() {
	m_labelReference->setText(m_lineEditFilepath->filename());
	updateOkButton();
}


// Tests the input field and not the label, since the label holds at least ".m6" even without a
// name. A name made of blanks counts as missing.
void KorMaterialSelectSavePathDialog::updateOkButton() {
	const bool absolute = m_radioButtons[3]->isChecked();
	const bool given = absolute ? !m_lineEditFilepath->filename().isEmpty()
								: !m_lineEditFilename->text().trimmed().isEmpty();
	m_buttonBox->button(QDialogButtonBox::Ok)->setEnabled(given);
}
