#ifndef KorConstructionSketchExportDialog1DH
#define KorConstructionSketchExportDialog1DH

#include <QDialog>
#include <QRect>
#include <QString>

namespace Panelo {
	class ConstructionView;
}

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

/*! Draws the material layers of the open 1D construction with labelled sides and writes the
	drawing as PDF, SVG, EMF or PNG file, or copies it (EMF, PNG) to the clipboard. The image is a
	square of the pixel dimension shown in the resolution edit.
*/
class KorConstructionSketchExportDialog1D : public QDialog {
	Q_OBJECT
public:
	explicit KorConstructionSketchExportDialog1D(QWidget * parent);

	/*! Rebuilds the drawing from the open project and proposes the drawing's size as dimension. */
	void updateDrawing();
	/*! The pixel dimension d (edge of the square image). */
	double dimension() const { return m_dimension; }

	// the form (object names without the "m_")
	QGroupBox *					m_groupBox;
	Panelo::ConstructionView *	m_graphicsViewConstruction;
	QRadioButton *				m_radioButtonPDF;
	QRadioButton *				m_radioButtonSVG;
	QRadioButton *				m_radioButtonEMF;
	QRadioButton *				m_radioButtonPNG;
	QLabel *					m_labelResolution;
	QLineEdit *					m_lineEditResolution;
	QPushButton *				m_pushButtonCopyToClipboard;
	QPushButton *				m_pushButtonWriteToFile;

public slots:
	/*! Builds the drawing, then runs the dialog modally. */
	int exec() override;
	void on_pushButtonCopyToClipboard_clicked();
	void on_pushButtonWriteToFile_clicked();
	void onViewResized(QRect rect);
	void on_radioButtonPDF_clicked();
	void on_radioButtonSVG_clicked();
	void on_radioButtonEMF_clicked();
	void on_radioButtonPNG_clicked();

private:
	/*! Writes the drawing to the file (the format's extension is appended) or, with an empty
		name, to the clipboard. Messages tell about a bad dimension and failed writes. */
	void exportSketch(const QString & fileName);
	/*! Appends the extension; false when the file exists and the user keeps it. */
	bool confirmedTarget(QString & fileName, const char * extension);
	void showWriteError(const QString & fileName);
	/*! The file name of the project file (the title of vector documents). */
	static QString projectTitle();

	double	m_dimension = 0;
	/*! Set while the modal loop runs: the dialogs hook calls exec() back for the loop itself. */
	bool	m_running = false;
};

#endif // KorConstructionSketchExportDialog1DH
