#ifndef KorInput2DConstructionSettingsDialogH
#define KorInput2DConstructionSettingsDialogH

#include <QDialog>

namespace Panelo {
	class ValidatingLineEdit;
}

/*! Edits the canvas size, the snap distance and the auto-grid merge tolerance of the 2D input. */
class KorInput2DConstructionSettingsDialog : public QDialog {
	Q_OBJECT
public:
	KorInput2DConstructionSettingsDialog(double width, double height, double snapDistance, double mergeTolerance,
		QWidget * parent);

	double areaWidth() const;
	double areaHeight() const;
	double snapDistance() const;
	double mergeTolerance() const;
	/*! All four edits hold valid numbers. */
	bool inputValid() const;

private:
	Panelo::ValidatingLineEdit *	m_width = nullptr;
	Panelo::ValidatingLineEdit *	m_height = nullptr;
	Panelo::ValidatingLineEdit *	m_snap = nullptr;
	Panelo::ValidatingLineEdit *	m_tolerance = nullptr;
};

#endif // KorInput2DConstructionSettingsDialogH
