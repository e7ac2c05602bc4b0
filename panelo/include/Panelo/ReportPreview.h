#ifndef Panelo_ReportPreviewH
#define Panelo_ReportPreviewH

#include <QDialog>
#include <QFont>
#include <QMap>
#include <QString>

#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QFontComboBox;
class QPrinter;
class QPrintPreviewWidget;
class QToolBox;

namespace Panelo {

class Report;
struct ReportData;
class ReportDocumentWriter;
class ReportPreviewPageWidget;
class ReportSettingsBase;

/*! The modal dialog in which a paged report is looked at before it is printed or exported: a print
	preview with a tool box of appearance pages and buttons for printing, PDF, page and document export,
	page set-up and zoom.

	File, print and message dialogs run through protected virtual functions, which tests replace.
*/
class ReportPreview : public QDialog {
	Q_OBJECT
public:
	ReportPreview(Report * report, ReportData * reportData, QWidget * parent = nullptr);
	~ReportPreview() override;

	/*! Stores the texts (the first goes to the header, the third to the footer) and sets the window title. */
	void setHeaderFooterTexts(const QString & first, const QString & second, const QString & third,
							  const QString & windowTitle);
	/*! Appends a page to the tool box and gives it the report settings. */
	void addPageWidget(const QString & title, ReportPreviewPageWidget * page);
	/*! Lets a check box switch a frame type on and off. */
	void addFrameCheckBox(QCheckBox * box, int frameType);
	void adjustToolBoxWidth();
	/*! Refills the size box with the sizes of the font's family, the font's own size included. */
	void updateFontSizes(QFont font);

	/*! The writer for a selected file filter and file name, or null for PDF. */
	ReportDocumentWriter * writerForFilter(const QString & filter, const QString & fileName) const;
	/*! The extension named in a file filter ("*.ext"), or an empty text. */
	static QString extensionFromFilter(const QString & filter);

	QPrintPreviewWidget * previewWidget() const { return m_previewWidget; }
	QPrinter * printer() const { return m_printer; }
	bool isReady() const { return m_ready; }

signals:
	void progress(int value);
	void visibilityChanged(int frameType, bool visible);

public slots:
	/*! Repaints the preview. */
	void updatePreview();
	void on_pushButtonPrint_clicked();
	/*! Prints the report into the printer, unless not ready. */
	void printReport(QPrinter * printer);

protected:
	void showEvent(QShowEvent * event) override;

	/*! Seams of the modal dialogs. */
	virtual QString askSaveFileName(const QString & caption, const QString & filter);
	/*! The export dialog; false when cancelled. */
	virtual bool askExportFile(const QStringList & filters, QString & fileName, QString & selectedFilter);
	virtual bool askPrintDialog();
	virtual void askPageSetup();
	virtual void showInformation(const QString & title, const QString & text);
	virtual void showCritical(const QString & title, const QString & text);

private slots:
	void checkBoxStateChanged(int state);
	void on_pushButtonClose_clicked();
	void on_comboBoxZoomOptions_currentIndexChanged(int index);
	void on_checkBoxPageNumbers_toggled(bool checked);
	void on_pushButtonPageSetup_clicked();
	void on_pushButtonWritePdf_clicked();
	void on_fontComboBoxFont_currentFontChanged(QFont f);
	void on_comboBoxFontSize_currentIndexChanged(int index);
	void on_pushButtonExportPage_clicked();
	void on_pushButtonZoomIn_clicked();
	void on_pushButtonZoomOut_clicked();
	void onVisibilityChanged(int frameType, bool visible);
	void onReportSettingsChanged();

private:
	struct Form;

	/*! A name without suffix gets the filter's extension, else the writer's first one. */
	static QString completeFileName(const QString & fileName, const QString & filter, const ReportDocumentWriter & writer);
	/*! A PDF printer with the dialog's page layout writing to a file. */
	static void setUpPdfPrinter(QPrinter & printer, const QString & fileName);
	/*! File beside the target the printer writes into before it replaces the target. */
	static QString pdfDraftName(const QString & fileName);
	/*! Replaces fileName by the printer's complete output (removed afterwards); the old file stays
		when the output is cut or cannot be written. Returns "" or the reason. */
	static QString finishPdf(const QString & fileName, const QString & producedFile);

	std::unique_ptr<Form>	m_form;
	QPrintPreviewWidget *	m_previewWidget = nullptr;
	QPrinter *				m_printer = nullptr;
	Report *				m_report;
	ReportData *			m_reportData;
	ReportSettingsBase *	m_reportSettings;
	QMap<QCheckBox *, int>	m_frameCheckBoxes;
	bool					m_ready = false;
	QString					m_secondText;
	QString					m_thirdText;
	QString					m_firstText;
	std::vector<std::unique_ptr<ReportDocumentWriter> >	m_writers;
};

} // namespace Panelo

#endif // Panelo_ReportPreviewH
