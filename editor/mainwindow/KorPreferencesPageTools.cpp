/*
 * Fills the four program fields of the page from the shared KorSettings object in updateUi() and
 * copies them back in storeConfig(). In between, the fields hold the user's choice, except that
 * the two select buttons write the post-processing program to the settings at once. Detection runs
 * anew on each updateUi(). Its results reach the page through the two labels, whose text a later
 * button click reads back as the path.
 */
#include "KorPreferencesPageTools.h"
#include "ui_KorPreferencesPageTools.h"

#include <QFileInfo>
#include <QStandardPaths>

#include "KorSettings.h"

namespace {

const char * const NOT_DETECTED = "(not detected)";
const char * const EXECUTABLE_FILTER = "All files (*)";

} // namespace


KorPreferencesPageTools::KorPreferencesPageTools(QWidget * parent) :
	QWidget(parent),
	m_ui(new Ui::KorPreferencesPageTools)
{
	m_ui->setupUi(this);
	const KorSettings * s = KorSettings::instance();
	// The constructor copes with a missing settings object. updateUi() and storeConfig()
	// dereference the instance, so the settings must exist before either is called.
	const bool dontUseNativeDialogs = s != nullptr && s->m_dontUseNativeDialogs;
	// the post-processing field keeps the widget's defaults: an existing file, no filter
	m_ui->filepathTextEditor->setup(QString(), true, true, EXECUTABLE_FILTER, dontUseNativeDialogs);
	m_ui->filePath7Zip->setup(QString(), true, true, EXECUTABLE_FILTER, dontUseNativeDialogs);
	m_ui->filePathWTXEditor->setup(QString(), true, true, EXECUTABLE_FILTER, dontUseNativeDialogs);
}


KorPreferencesPageTools::~KorPreferencesPageTools() {
	delete m_ui;
}


void KorPreferencesPageTools::updateUi() {
	const KorSettings & s = *KorSettings::instance();
	m_ui->filepathTextEditor->setFilename(s.m_textEditorExecutable);
	m_ui->filepathPlotaro->setFilename(s.m_plotaroExecutable);
	m_ui->filePath7Zip->setFilename(s.m_7zExecutable);
	m_ui->filePathWTXEditor->setFilename(s.m_wtxEditorExecutable);

	// a climate editor that is gone is replaced in the field (only) by the one found, or cleared
	if (!QFileInfo::exists(s.m_wtxEditorExecutable))
		m_ui->filePathWTXEditor->setFilename(detectProgram(s.m_installDir, "WTXEditor", "WTXEditor"));

	// The two programs are looked up independently, so both buttons can be enabled together.
	showDetected(detectProgram(s.m_installDir, "K5Plotaro/Plotaro", "Plotaro"),
		m_ui->labelPlotaro1Path, m_ui->pushButtonSelectPP1);
	showDetected(detectProgram(s.m_installDir, "PlotaroApp", "PlotaroApp"),
		m_ui->labelPlotaro2Path, m_ui->pushButtonSelectPP2);
}


bool KorPreferencesPageTools::storeConfig() {
	KorSettings & s = *KorSettings::instance();
	s.m_textEditorExecutable = m_ui->filepathTextEditor->filename();
	s.m_plotaroExecutable = m_ui->filepathPlotaro->filename();
	s.m_7zExecutable = m_ui->filePath7Zip->filename();
	s.m_wtxEditorExecutable = m_ui->filePathWTXEditor->filename();
	return true;
}


QString KorPreferencesPageTools::detectProgram(const QString & installDir, const QString & relativePath,
	const QString & pathName)
{
	if (!installDir.isEmpty()) {
		// With installDir "/opt/k" and relativePath "PlotaroApp" this tests "/opt/k/PlotaroApp".
		// An empty installDir skips the step, as the path would otherwise start at the root
		// directory.
		const QString installed = installDir + "/" + relativePath;
		if (QFileInfo::exists(installed))
			return installed;
	}
	return QStandardPaths::findExecutable(pathName);
}


// Connected by name in setupUi(): renaming the slot or the button breaks the link without a
// compile error.
void KorPreferencesPageTools::on_pushButtonSelectPP1_clicked() {
	selectPostProcessing(m_ui->labelPlotaro1Path);
}


void KorPreferencesPageTools::on_pushButtonSelectPP2_clicked() {
	selectPostProcessing(m_ui->labelPlotaro2Path);
}


void KorPreferencesPageTools::showDetected(const QString & path, QLabel * label, QPushButton * button) {
	QFont font = label->font();
	// Set in both directions, so that a label loses its italics once a later call finds the
	// program.
	font.setItalic(path.isEmpty());
	label->setFont(font);
	label->setText(path.isEmpty() ? QString(NOT_DETECTED) : path);
	button->setEnabled(!path.isEmpty());
}


void KorPreferencesPageTools::selectPostProcessing(const QLabel * label) {
	// the buttons are enabled only beside a detected path
	KorSettings::instance()->m_plotaroExecutable = label->text();
	// The field has to follow the setting, because storeConfig() copies the field back and would
	// otherwise restore the previous program.
	m_ui->filepathPlotaro->setFilename(label->text());
}
