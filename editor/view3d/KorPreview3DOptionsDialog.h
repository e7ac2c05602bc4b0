#ifndef KorPreview3DOptionsDialogH
#define KorPreview3DOptionsDialogH

#include <QColor>
#include <QDialog>

namespace Ui {
	class KorPreview3DOptionsDialog;
}

/*! The view options of the 3D preview that have no control in the preview itself: wheel zoom
	factor, background and grid colour, automatic fading of the materials. */
class KorPreview3DOptionsDialog : public QDialog {
	Q_OBJECT
public:
	explicit KorPreview3DOptionsDialog(QWidget * parent);
	~KorPreview3DOptionsDialog() override;

	void setWheelZoomFactor(double factor);
	double wheelZoomFactor() const;
	void setBackgroundColor(const QColor & color);
	QColor backgroundColor() const { return m_backgroundColor; }
	void setGridColor(const QColor & color);
	QColor gridColor() const { return m_gridColor; }
	void setAutoFadeMaterials(bool autoFade);
	bool autoFadeMaterials() const;

private slots:
	void on_pushButtonBackgroundColor_clicked();
	void on_pushButtonGridColor_clicked();

private:
	/*! Paints each colour button in its colour. */
	void updateColorButtons();

	Ui::KorPreview3DOptionsDialog *	m_ui;
	QColor							m_backgroundColor = QColor(26, 38, 77);
	QColor							m_gridColor = QColor(128, 128, 179);
};

#endif // KorPreview3DOptionsDialogH
