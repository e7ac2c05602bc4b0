#ifndef KorInterfaceEditWidgetOutdoorASHRAE160H
#define KorInterfaceEditWidgetOutdoorASHRAE160H

#include "KorInterfaceEditWidgetBase.h"
#include "KorOutdoorHeatTransfer.h"

namespace Ui {
	class KorInterfaceEditWidgetOutdoorASHRAE160;
}

/*! Editor of an outdoor interface whose surface exchange follows ASHRAE Standard 160: five
	processes (heat exchange, vapour diffusion, short-wave and long-wave radiation, wind-driven rain
	with exposure and deposition factors), each switched by a check box that maps to one interface
	flag, with their coefficients.
*/
class KorInterfaceEditWidgetOutdoorASHRAE160 : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetOutdoorASHRAE160(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetOutdoorASHRAE160() override;

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

protected:
	/*! Keeps every line of the note on the rain model at the page's width. */
	void resizeEvent(QResizeEvent * event) override;

private slots:
	void on_checkBoxOutdoorHeatConduction_toggled(bool checked);
	void on_checkBoxOutdoorVaporDiffusion_toggled(bool checked);
	void on_checkBoxOutdoorShortWaveRadiation_toggled(bool checked);
	void on_checkBoxOutdoorLongWaveRadiation_toggled(bool checked);
	void on_checkBoxOutdoorWindDrivenRain_toggled(bool checked);
	void on_pushButtonApplyLewis_clicked();
	void on_comboBoxOutdoorHc_currentTextChanged(const QString & arg1);
	void on_lineEditOutdoorHr_editingFinishedSuccessfully();

private:
	/*! Effective coefficient from h_c, h_r and the long-wave box; enabled state of the heat
		conduction inputs. */
	void updateHeatTransferControls();

	Ui::KorInterfaceEditWidgetOutdoorASHRAE160 *	m_ui;
	/*! h_c, h_r and the effective coefficient. */
	KorOutdoorHeatTransfer					m_heatTransfer;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *					m_interface = nullptr;
};

#endif // KorInterfaceEditWidgetOutdoorASHRAE160H
