/*
 * Shows a report in a print preview dialog and prints it, writes it to PDF or hands its content to
 * a document writer. The controls write into the settings object shared with the report and then
 * ask the preview widget to repaint; the widget answers with paintRequested, which ends in
 * printReport(). The flag m_ready suppresses printing while the controls are being set and while a
 * print is running. PDF output first goes to a draft file beside the target and replaces the
 * target only when the draft is complete. Setup order matters, because slots are connected by
 * object name before the combo boxes are filled.
 */
#include <Panelo/ReportPreview.h>

#include <Panelo/AsciiDocReportWriter.h>
#include <Panelo/Dialogs.h>
#include <Panelo/FileReplacement.h>
#include <Panelo/HtmlReportWriter.h>
#include <Panelo/OdtReportWriter.h>
#include <Panelo/Report.h>
#include <Panelo/ReportPreviewPageWidget.h>
#include <Panelo/ReportSettingsBase.h>

#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageRouter.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QSpacerItem>
#include <QToolBox>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>

namespace Panelo {

/*! The widgets of the dialog, with the object names by which the slots are connected. */
struct ReportPreview::Form {
	QVBoxLayout *	verticalLayout_4;
	QHBoxLayout *	mainLayout;
	// Placeholder that holds the place of the preview until the ReportPreview constructor deletes
	// it and sets this pointer to null.
	QWidget *		widgetPreview;
	QToolBox *		toolBox;
	QWidget *		pageGeneralAppearance;
	QVBoxLayout *	verticalLayout;
	QCheckBox *		checkBoxHeader;
	QCheckBox *		checkBoxFooter;
	QCheckBox *		checkBoxPageNumbers;
	QGroupBox *		groupBoxFont;
	QGridLayout *	gridLayout_2;
	QFontComboBox *	fontComboBoxFont;
	QComboBox *		comboBoxFontSize;
	QHBoxLayout *	horizontalLayout;
	QPushButton *	pushButtonPrint;
	QPushButton *	pushButtonWritePdf;
	QPushButton *	pushButtonPageSetup;
	QPushButton *	pushButtonZoomIn;
	QPushButton *	pushButtonZoomOut;
	QComboBox *		comboBoxZoomOptions;
	QPushButton *	pushButtonExportPage;
	QPushButton *	pushButtonClose;

	// Must run before any member is used, since a new Form leaves its pointers uninitialised.
	void setupUi(QDialog * dialog);
};

namespace {

// Sets the object name and returns the object, so that creating and naming fit in one expression.
// The name is what connectSlotsByName() matches against slots of the form on_name_signal; changing
// it here without renaming the slot breaks the connection at run time, not at compile time.
template <typename T>
T * named(T * object, const char * name) {
	object->setObjectName(name);
	return object;
}

QPushButton * button(QWidget * parent, const char * name, const QString & text, const QString & toolTip,
					 const char * icon)
{
	QPushButton * b = named(new QPushButton(text, parent), name);
	if (!toolTip.isEmpty())
		b->setToolTip(toolTip);
	b->setIcon(QIcon(QString::fromLatin1(icon)));
	return b;
}

} // namespace

void ReportPreview::Form::setupUi(QDialog * dialog) {
	if (dialog->objectName().isEmpty())
		dialog->setObjectName("Panelo__ReportPreview");
	dialog->resize(1046, 722);
	verticalLayout_4 = named(new QVBoxLayout(dialog), "verticalLayout_4");
	// Created without a parent; addLayout() below makes it part of the dialog's layout.
	mainLayout = named(new QHBoxLayout, "mainLayout");
	widgetPreview = named(new QWidget(dialog), "widgetPreview");
	widgetPreview->setMinimumSize(250, 0);
	mainLayout->addWidget(widgetPreview);
	toolBox = named(new QToolBox(dialog), "toolBox");
	// Maximum keeps the tool box from growing beyond its size hint, so extra dialog width goes to
	// the preview.
	QSizePolicy policy(QSizePolicy::Maximum, QSizePolicy::Preferred);
	toolBox->setSizePolicy(policy);
	toolBox->setMinimumSize(200, 0);
	pageGeneralAppearance = named(new QWidget, "pageGeneralAppearance");
	pageGeneralAppearance->setSizePolicy(policy);
	pageGeneralAppearance->setMinimumSize(200, 0);
	verticalLayout = named(new QVBoxLayout(pageGeneralAppearance), "verticalLayout");
	checkBoxHeader = named(new QCheckBox(tr("Header"), pageGeneralAppearance), "checkBoxHeader");
	checkBoxFooter = named(new QCheckBox(tr("Footer"), pageGeneralAppearance), "checkBoxFooter");
	// Checked but disabled: the user cannot switch the footer off with this box.
	checkBoxFooter->setEnabled(false);
	checkBoxFooter->setChecked(true);
	checkBoxPageNumbers = named(new QCheckBox(tr("Page numbers in footer"), pageGeneralAppearance), "checkBoxPageNumbers");
	groupBoxFont = named(new QGroupBox(tr("Font"), pageGeneralAppearance), "groupBoxFont");
	gridLayout_2 = named(new QGridLayout(groupBoxFont), "gridLayout_2");
	fontComboBoxFont = named(new QFontComboBox(groupBoxFont), "fontComboBoxFont");
	comboBoxFontSize = named(new QComboBox(groupBoxFont), "comboBoxFontSize");
	gridLayout_2->addWidget(fontComboBoxFont, 0, 0);
	gridLayout_2->addWidget(comboBoxFontSize, 1, 0);
	verticalLayout->addWidget(checkBoxHeader);
	verticalLayout->addWidget(checkBoxFooter);
	verticalLayout->addWidget(checkBoxPageNumbers);
	verticalLayout->addWidget(groupBoxFont);
	verticalLayout->addItem(new QSpacerItem(20, 40, QSizePolicy::Minimum, QSizePolicy::Expanding));
	toolBox->addItem(pageGeneralAppearance, tr("General Appearance"));
	toolBox->setCurrentIndex(0);
	mainLayout->addWidget(toolBox);
	verticalLayout_4->addLayout(mainLayout);

	horizontalLayout = named(new QHBoxLayout, "horizontalLayout");
	pushButtonPrint = button(dialog, "pushButtonPrint", tr("Print ..."), QString(), ":/gfx/print.png");
	pushButtonWritePdf = button(dialog, "pushButtonWritePdf", tr("Write pdf ..."), QString(), ":/gfx/filesave_24x24.png");
	pushButtonPageSetup = button(dialog, "pushButtonPageSetup", tr("Page Setup ..."), QString(),
								 ":/gfx/page_setup_32x32.png");
	pushButtonZoomIn = button(dialog, "pushButtonZoomIn", "Zoom in", tr("Zoom in in preview"), ":/gfx/zoomin.png");
	pushButtonZoomOut = button(dialog, "pushButtonZoomOut", tr("Zoom out"), tr("Zoom out in preview"), ":/gfx/zoomout.png");
	comboBoxZoomOptions = named(new QComboBox(dialog), "comboBoxZoomOptions");
	pushButtonExportPage = button(dialog, "pushButtonExportPage", tr("Export page ..."),
								  tr("Export current page to pdf file"), ":/gfx/export_24x24.png");
	pushButtonClose = button(dialog, "pushButtonClose", tr("Close"), QString(), "");
	// The list order is the order of the controls from left to right.
	for (QWidget * w : std::initializer_list<QWidget *>{ pushButtonPrint, pushButtonWritePdf, pushButtonPageSetup,
														  pushButtonZoomIn, pushButtonZoomOut, comboBoxZoomOptions,
														  pushButtonExportPage })
		horizontalLayout->addWidget(w);
	// The expanding spacer takes the free width and so pushes the Close button to the right edge.
	horizontalLayout->addItem(new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
	horizontalLayout->addWidget(pushButtonClose);
	verticalLayout_4->addLayout(horizontalLayout);
	dialog->setWindowTitle(tr("Input Report 1D"));
	// Comes last because it searches the existing children by name. From here on, changing a combo
	// box or check box in code also runs its slot, which is why the constructor blocks signals
	// while it fills some of them.
	QMetaObject::connectSlotsByName(dialog);
}

// Builds the dialog, its printer and its preview. The report must not be null, as its settings
// pointer is read right away; the settings are shared, so changes made in the dialog are seen by
// the report too.
ReportPreview::ReportPreview(Report * report, ReportData * reportData, QWidget * parent) :
	QDialog(parent, Qt::WindowCloseButtonHint | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint
			| Qt::WindowSystemMenuHint),
	m_form(new Form),
	m_report(report),
	m_reportData(reportData),
	m_reportSettings(report->m_reportSettings)
{
	m_form->setupUi(this);

	// the screen at the origin, or the primary screen when there is none there
	QScreen * screen = QGuiApplication::screenAt(QPoint(0, 0));
	if (screen == nullptr)
		screen = QGuiApplication::primaryScreen();
	if (screen != nullptr) {
		// The dialog takes 80 percent of the screen in both directions: 1920 by 1080 gives 1536 by
		// 864.
		const QRect geometry = screen->geometry();
		resize(static_cast<int>(std::lround(geometry.width() * 0.8)), static_cast<int>(std::lround(geometry.height() * 0.8)));
	}

	m_printer = new QPrinter(QPrinter::HighResolution);
	Q_ASSERT(m_printer != nullptr);
	m_printer->setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);

	m_previewWidget = new QPrintPreviewWidget(m_printer, this);
	m_previewWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
	// The preview goes in front of the tool box. Deleting the placeholder also removes it from the
	// layout, and the pointer is cleared so that it does not dangle.
	m_form->mainLayout->insertWidget(0, m_previewWidget);
	delete m_form->widgetPreview;
	m_form->widgetPreview = nullptr;

	connect(this, &ReportPreview::visibilityChanged, this, &ReportPreview::onVisibilityChanged);

	// the zoom box shows the mode the widget starts with
	{
		// Without the blocker the first addItem() would make index 0 current and run the zoom
		// slot. The order of the entries must match the cases in
		// on_comboBoxZoomOptions_currentIndexChanged().
		const QSignalBlocker blocker(m_form->comboBoxZoomOptions);
		m_form->comboBoxZoomOptions->addItem(tr("Fit Page in View"));
		m_form->comboBoxZoomOptions->addItem(tr("Fit to Page Width"));
		m_form->comboBoxZoomOptions->addItem(tr("Custom Zoom"));
		m_form->comboBoxZoomOptions->setCurrentIndex(0);
	}

	// The mapped numbers are the frame types stored in m_activatedFrames; ReportSettingsBase
	// starts with both 0 and 1 activated.
	m_frameCheckBoxes[m_form->checkBoxHeader] = 0;
	m_frameCheckBoxes[m_form->checkBoxFooter] = 1;
	for (auto it = m_frameCheckBoxes.begin(); it != m_frameCheckBoxes.end(); ++it)
		connect(it.key(), &QCheckBox::stateChanged, this, &ReportPreview::checkBoxStateChanged, Qt::UniqueConnection);

	adjustToolBoxWidth();
	m_form->checkBoxFooter->setVisible(false);
	m_form->checkBoxFooter->setChecked(true);
	m_form->checkBoxHeader->setVisible(false);
	// The box is already connected, so checking it runs checkBoxStateChanged() and inserts frame
	// type 0 into the settings. The footer box was checked in setupUi() and sends no signal here.
	m_form->checkBoxHeader->setChecked(true);

	{
		// Blocks the font box only. The size box still runs its slot while updateFontSizes() fills
		// it.
		const QSignalBlocker blocker(m_form->fontComboBoxFont);
		m_form->fontComboBoxFont->setCurrentFont(m_reportSettings->m_reportFont);
		updateFontSizes(m_reportSettings->m_reportFont);
	}
	{
		const QSignalBlocker blocker(m_previewWidget);
		m_previewWidget->setZoomMode(QPrintPreviewWidget::FitInView);
	}

	// The order decides the order of the export filters and which writer wins when several would
	// match.
	m_writers.emplace_back(new AsciiDocReportWriter);
	m_writers.emplace_back(new HtmlReportWriter);
	m_writers.emplace_back(new OdtReportWriter);

	// Connected last, so that repaints requested while the controls were being filled do not reach
	// printReport().
	connect(m_previewWidget, &QPrintPreviewWidget::paintRequested, this, &ReportPreview::printReport);
}

ReportPreview::~ReportPreview() {
	// QPrinter is not a QObject, so no parent deletes it.
	delete m_printer;
}

// The texts are only stored here; printReport() passes them to the report at the next print, so a
// visible preview does not change until it is repainted.
void ReportPreview::setHeaderFooterTexts(const QString & first, const QString & second, const QString & third,
										 const QString & windowTitle)
{
	m_firstText = first;
	m_secondText = second;
	m_thirdText = third;
	setWindowTitle(windowTitle);
}

// Adds a settings page to the tool box and connects it to the preview. The tool box becomes the
// page's parent, so the page must have been constructed with this dialog as parent before, as its
// constructor looks the dialog up there. The width is adjusted last because the new page counts
// for it.
void ReportPreview::addPageWidget(const QString & title, ReportPreviewPageWidget * page) {
	m_form->toolBox->addItem(page, QIcon(), title);
	connect(page, &ReportPreviewPageWidget::visibilityChanged, this, &ReportPreview::onVisibilityChanged);
	connect(page, &ReportPreviewPageWidget::reportSettingsChanged, this, &ReportPreview::onReportSettingsChanged);
	page->setReportSettings(m_reportSettings);
	adjustToolBoxWidth();
}

// Ties a check box to a frame type. The box is kept as a plain pointer and used again in
// showEvent() and adjustToolBoxWidth(), so it must stay alive as long as the dialog is in use.
// Adding the same box twice replaces its frame type, but the unique connection then fails and
// triggers the assertion in debug builds.
void ReportPreview::addFrameCheckBox(QCheckBox * box, int frameType) {
	m_frameCheckBoxes[box] = frameType;
	const bool connected = static_cast<bool>(connect(box, &QCheckBox::stateChanged, this,
		&ReportPreview::checkBoxStateChanged, Qt::UniqueConnection));
	Q_ASSERT(connected);
	(void)connected;
}

// Makes the tool box wide enough for its widest page or frame check box plus 18 pixels, but at
// most a third of the dialog or 360 pixels, whichever is larger. In a dialog 1536 wide the limit
// is 512: a widest hint of 300 gives 318, one of 600 gives 512. In a dialog 900 wide the limit is
// 360.
void ReportPreview::adjustToolBoxWidth() {
	int width = m_form->toolBox->minimumSizeHint().width();
	for (auto it = m_frameCheckBoxes.begin(); it != m_frameCheckBoxes.end(); ++it)
		width = std::max(width, it.key()->sizeHint().width());
	for (int i = 0; i < m_form->toolBox->count(); ++i)
		width = std::max(width, m_form->toolBox->widget(i)->minimumSizeHint().width());
	width += 18;
	m_form->toolBox->setMinimumWidth(std::min(width, std::max(360, this->width() / 3)));
}

// Refills the size box for a font family and selects the current size, adding it if the family
// does not list it. The font is taken by value on purpose-relevant grounds: filling the box runs
// on_comboBoxFontSize_currentIndexChanged(), which changes m_reportFont, and a reference to that
// font would change with it.
void ReportPreview::updateFontSizes(QFont font) {
	QList<int> sizes = QFontDatabase().pointSizes(font.family(), QString());
	// a family the system does not have lists no sizes: offer the usual ones
	if (sizes.isEmpty())
		sizes = QFontDatabase::standardSizes();
	QComboBox * box = m_form->comboBoxFontSize;
	box->clear();
	const int current = font.pointSize();
	int selected = -1;
	for (int size : sizes) {
		// Puts an unlisted size in its sorted place. With sizes 12, 14, 16 and a current size of
		// 13, the 13 is added before 14 and selected at index 1. A current size of 14 is not
		// greater than itself, so it is added just once, by the line below.
		if (selected == -1 && size > current && current > 0) {
			box->addItem(QString("%1").arg(current), current);
			selected = box->count() - 1;
		}
		box->addItem(QString("%1").arg(size), size);
		if (size == current)
			selected = box->count() - 1;
	}
	// The current size is larger than the listed ones, such as 18 after 12, 14, 16, and goes to
	// the end. A font sized in pixels reports a point size of -1 and is not added.
	if (selected == -1 && current > 0) {
		box->addItem(QString("%1").arg(current), current);
		selected = box->count() - 1;
	}
	box->setCurrentIndex(selected);
}

// Returns the first extension named in a file filter without its dot: "Pdf file (*.pdf)" gives
// "pdf". A filter without such a pattern, such as "*", gives an empty string.
QString ReportPreview::extensionFromFilter(const QString & filter) {
	static const QRegularExpression pattern("\\*\\.([A-Za-z0-9]+)");
	const QRegularExpressionMatch match = pattern.match(filter);
	return match.hasMatch() ? match.captured(1) : QString();
}

// Looks for a writer in three steps: by identical filter text, by the filter's extension, then by
// the suffix of the file name, the last two ignoring case. Null tells the caller to export a PDF
// page. Because the suffix is tried last, a name ending in a writer's extension picks that writer
// even under the pdf filter.
ReportDocumentWriter * ReportPreview::writerForFilter(const QString & filter, const QString & fileName) const {
	for (const auto & writer : m_writers)
		if (writer->fileFilter() == filter)
			return writer.get();
	const QString extension = extensionFromFilter(filter);
	if (!extension.isEmpty()) {
		for (const auto & writer : m_writers)
			for (const QString & e : writer->extensions())
				if (e.compare(extension, Qt::CaseInsensitive) == 0)
					return writer.get();
	}
	const QString suffix = QFileInfo(fileName).suffix();
	for (const auto & writer : m_writers)
		for (const QString & e : writer->extensions())
			if (!suffix.isEmpty() && e.compare(suffix, Qt::CaseInsensitive) == 0)
				return writer.get();
	return nullptr;
}

// Appends an extension only if the name has no suffix: "report" with a filter for *.html becomes
// "report.html", while "report.v2" stays as it is because "v2" counts as a suffix. The filter's
// extension goes before the writer's first one, and the writer must have at least one.
QString ReportPreview::completeFileName(const QString & fileName, const QString & filter,
										const ReportDocumentWriter & writer)
{
	if (!QFileInfo(fileName).suffix().isEmpty())
		return fileName;
	const QString extension = extensionFromFilter(filter);
	if (!extension.isEmpty())
		return fileName + "." + extension;
	Q_ASSERT(!writer.extensions().isEmpty());
	return fileName + "." + writer.extensions().front();
}

// Gives PDF files A4 pages with 20 mm margins. The page setup dialog changes m_printer, not the
// local printers passed in here.
void ReportPreview::setUpPdfPrinter(QPrinter & printer, const QString & fileName) {
	printer.setOutputFormat(QPrinter::PdfFormat);
	printer.setPageSize(QPageSize(QPageSize::A4));
	printer.setOutputFileName(fileName);
	printer.setPageMargins(QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter);
}

// Makes the widget emit paintRequested, which leads to printReport(). While m_ready is false that
// call returns without printing.
void ReportPreview::updatePreview() {
	m_previewWidget->updatePreview();
}

// Common path for the preview, the print dialog and the PDF file; just the printer differs.
// Clearing m_ready for the duration keeps a repaint requested during printing from entering the
// function again.
void ReportPreview::printReport(QPrinter * printer) {
	if (!m_ready)
		return;
	m_ready = false;
	try {
		m_report->setHeaderFooterData(m_firstText, m_thirdText, QString(), QPixmap());
		m_report->setReportData(m_reportData);
		m_report->print(printer, QFont(m_reportSettings->m_reportFont));
		emit progress(0);
	}
	catch (std::exception & ex) {
		ZEK::postFormattedMessage(ZEK::MessageFormatter("Error while printing report.\n%1!").arg(std::string(ex.what())),
								  ZEK::MessageType::Error, "[ReportPreview::printReport]", 1);
	}
	// ready again also after a reported failure, so that the next repaint prints anew
	m_ready = true;
}

void ReportPreview::showEvent(QShowEvent * event) {
	QDialog::showEvent(event);
	// Setting the boxes runs their slots, which may request repaints. With m_ready false these
	// print nothing, and the single updatePreview() at the end shows the final state.
	m_ready = false;
	for (auto it = m_frameCheckBoxes.begin(); it != m_frameCheckBoxes.end(); ++it)
		it.key()->setChecked(m_reportSettings->isFrameActivated(it.value()));
	m_form->checkBoxPageNumbers->setChecked(m_reportSettings->m_showPageNumbers);
	adjustToolBoxWidth();
	m_ready = true;
	updatePreview();
}

void ReportPreview::on_pushButtonPrint_clicked() {
	if (askPrintDialog())
		printReport(m_printer);
}

// Finds the frame type through the box that sent the signal, so it works only when called by a
// signal; a direct call has no sender and returns. The settings are changed even while m_ready is
// false, and just the repaint is left out.
void ReportPreview::checkBoxStateChanged(int state) {
	QCheckBox * box = qobject_cast<QCheckBox *>(sender());
	if (box == nullptr || !m_frameCheckBoxes.contains(box))
		return;
	const int frameType = m_frameCheckBoxes.value(box);
	if (state == Qt::Checked)
		m_reportSettings->m_activatedFrames.insert(frameType);
	else
		m_reportSettings->m_activatedFrames.erase(frameType);
	if (m_ready)
		updatePreview();
}

void ReportPreview::on_pushButtonClose_clicked() {
	close();
}

void ReportPreview::on_comboBoxZoomOptions_currentIndexChanged(int index) {
	switch (index) {
		case 0: m_previewWidget->setZoomMode(QPrintPreviewWidget::FitInView); break;
		case 1: m_previewWidget->setZoomMode(QPrintPreviewWidget::FitToWidth); break;
		case 2: m_previewWidget->setZoomMode(QPrintPreviewWidget::CustomZoom); break;
		default: break;
	}
}

void ReportPreview::on_checkBoxPageNumbers_toggled(bool checked) {
	// No check of m_ready is needed here, since printReport() makes it itself.
	m_reportSettings->m_showPageNumbers = checked;
	updatePreview();
}

void ReportPreview::on_pushButtonPageSetup_clicked() {
	askPageSetup();
	updatePreview();
}

// Writes the whole report to a PDF in three steps: test that the draft can be created, print into
// the draft, then let finishPdf() check it and move its content to the target. An existing target
// stays untouched until the last step.
void ReportPreview::on_pushButtonWritePdf_clicked() {
	QString fileName = askSaveFileName(tr("Export PDF"), "*.pdf");
	if (fileName.isEmpty())
		return;
	if (QFileInfo(fileName).suffix().isEmpty())
		fileName += ".pdf";
	const QString produced = pdfDraftName(fileName);
	{
		// a printer that cannot open its file would print nothing: the folder is checked first
		QFile probe(produced);
		// Opening for writing creates an empty draft, which the printer then overwrites. The
		// probe's block ends before printing, so the file is closed by then.
		if (!probe.open(QIODevice::WriteOnly)) {
			showCritical(tr("PDF export failed"), tr("Cannot create/write file '%1' (disk full, path does not exist "
				"or missing permissions).").arg(fileName));
			return;
		}
	}
	{
		// The block destroys the printer before finishPdf() reads and deletes the draft.
		QPrinter printer(QPrinter::HighResolution);
		setUpPdfPrinter(printer, produced);
		// printReport() would return without printing if the flag were still false.
		m_ready = true;
		printReport(&printer);
	}
	const QString error = finishPdf(fileName, produced);
	if (!error.isEmpty())
		showCritical(tr("PDF export failed"), error);
}

void ReportPreview::on_fontComboBoxFont_currentFontChanged(QFont f) {
	// Stored before updateFontSizes(), because refilling the size box runs the slot that writes
	// the selected size into m_reportFont.
	m_reportSettings->m_reportFont = f;
	updateFontSizes(f);
	m_report->setDefaultFont(f);
	updatePreview();
}

void ReportPreview::on_comboBoxFontSize_currentIndexChanged(int index) {
	// Clearing the box reports index -1, whose data converts to 0; the font then keeps its size.
	const int size = m_form->comboBoxFontSize->itemData(index).toInt();
	if (size > 0)
		m_reportSettings->m_reportFont.setPointSize(size);
	m_report->setDefaultFont(m_reportSettings->m_reportFont);
	updatePreview();
}

// Exports either the whole report through a document writer or the page shown in the preview as
// PDF. The pdf filter has no writer of its own, so a null result from writerForFilter() selects
// the PDF branch.
void ReportPreview::on_pushButtonExportPage_clicked() {
	QStringList filters;
	filters << "Pdf file (*.pdf)";
	for (const auto & writer : m_writers)
		filters << writer->fileFilter();
	QString fileName;
	QString filter;
	if (!askExportFile(filters, fileName, filter) || fileName.isEmpty())
		return;

	if (ReportDocumentWriter * writer = writerForFilter(filter, fileName)) {
		fileName = completeFileName(fileName, filter, *writer);
		// The frames are collected for m_printer, so the page setup chosen in the dialog is the
		// one in effect here.
		const std::vector<ReportDocumentFrame> frames =
			m_report->collectDocumentElements(m_printer, QFont(m_reportSettings->m_reportFont));
		QString error;
		if (writer->write(frames, fileName, &error))
			showInformation(tr("%1 export").arg(writer->displayName()), tr("Export to file '%1' successful.").arg(fileName));
		else
			showCritical(tr("%1 export failed").arg(writer->displayName()), error);
		return;
	}

	if (QFileInfo(fileName).suffix().isEmpty()) {
		const QString extension = extensionFromFilter(filter);
		fileName += "." + (extension.isEmpty() ? QString("pdf") : extension);
	}
	const QString produced = pdfDraftName(fileName);
	bool painted = false;
	{
		QPrinter printer(QPrinter::HighResolution);
		setUpPdfPrinter(printer, produced);
		m_ready = true;
		painted = m_report->paintPage(&printer, m_previewWidget->currentPage(), QFont(m_reportSettings->m_reportFont));
	}
	// The draft may exist already when painting fails, so it is removed before the message is
	// shown.
	if (!painted) {
		QFile::remove(produced);
		showCritical(tr("Cannot print report."), tr("Creating paint device failed."));
		return;
	}
	const QString error = finishPdf(fileName, produced);
	if (!error.isEmpty())
		showCritical(tr("PDF export failed"), error);
}


// The draft lies in the folder of the target, "out.pdf" giving "out.pdf.printing", so creating it
// also tests whether that folder can be written to. A file that already has this name is
// overwritten and later removed.
QString ReportPreview::pdfDraftName(const QString & fileName) {
	return fileName + ".printing";
}


// Checks the draft, deletes it and writes its bytes to the target. Both callers take an empty
// result as success and show any other text as the error.
QString ReportPreview::finishPdf(const QString & fileName, const QString & producedFile) {
	// the printer reports no failed write: a complete PDF ends with its end-of-file marker
	QFile produced(producedFile);
	QByteArray bytes;
	if (produced.open(QIODevice::ReadOnly))
		bytes = produced.readAll();
	// Closed before removal, since Windows does not delete a file that is open. The content is
	// held in memory by now.
	produced.close();
	QFile::remove(producedFile);
	// A draft that could not be opened leaves the bytes empty and fails here as well. Trimming
	// allows for line breaks after the marker.
	if (!bytes.trimmed().endsWith("%%EOF"))
		return tr("Cannot create/write file '%1' (disk full, path does not exist or missing permissions).").arg(fileName);
	return replaceFile(fileName, bytes);
}

void ReportPreview::on_pushButtonZoomIn_clicked() {
	// Selecting "Custom Zoom" keeps the box in step with the preview, which leaves its fit mode as
	// soon as it is zoomed by a factor.
	m_form->comboBoxZoomOptions->setCurrentIndex(2);
	m_previewWidget->zoomIn(1.1);
}

void ReportPreview::on_pushButtonZoomOut_clicked() {
	m_form->comboBoxZoomOptions->setCurrentIndex(2);
	m_previewWidget->zoomOut(1.1);
}

// Counterpart of checkBoxStateChanged() for pages that report the frame type themselves instead of
// being found through the check box map.
void ReportPreview::onVisibilityChanged(int frameType, bool visible) {
	if (visible)
		m_reportSettings->m_activatedFrames.insert(frameType);
	else
		m_reportSettings->m_activatedFrames.erase(frameType);
	if (m_ready)
		updatePreview();
}

void ReportPreview::onReportSettingsChanged() {
	// Changes reported while the dialog is being set up or is printing cause no repaint of their
	// own.
	if (m_ready)
		updatePreview();
}

QString ReportPreview::askSaveFileName(const QString & caption, const QString & filter) {
	// the report proposes its own name beside the project
	return Dialogs::getSaveFileName(this, caption, m_report->suggestedFileName(), filter, QFileDialog::Options());
}

// Returns false if the dialog is cancelled, leaving both output arguments unchanged. The selected
// filter matters as much as the name, as it decides the writer and the extension.
bool ReportPreview::askExportFile(const QStringList & filters, QString & fileName, QString & selectedFilter) {
	const QString suggested = m_report->suggestedFileName();
	QFileDialog dialog(this, tr("Export file"), suggested.isEmpty() ? QString("./") : QFileInfo(suggested).absolutePath());
	dialog.setNameFilters(filters);
	dialog.setDirectory("./");
	if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
		return false;
	fileName = dialog.selectedFiles().front();
	selectedFilter = dialog.selectedNameFilter();
	return true;
}

bool ReportPreview::askPrintDialog() {
	QPrintDialog dialog(m_printer, this);
	return dialog.exec() == QDialog::Accepted;
}

void ReportPreview::askPageSetup() {
	QPageSetupDialog dialog(m_printer, this);
	dialog.exec();
}

void ReportPreview::showInformation(const QString & title, const QString & text) {
	QMessageBox::information(this, title, text, QMessageBox::Ok);
}

void ReportPreview::showCritical(const QString & title, const QString & text) {
	QMessageBox::critical(this, title, text, QMessageBox::Ok);
}

} // namespace Panelo
