#ifndef KorInterfaceEditWidgetOutdoorUserDataH
#define KorInterfaceEditWidgetOutdoorUserDataH

#include "KorInterfaceEditWidgetBase.h"
#include "KorOutdoorHeatTransfer.h"

class QComboBox;

namespace Ui {
class KorInterfaceEditWidgetOutdoorUserData;
}

/*! Editor of an outdoor interface on the location climate ("Location climate"): five surface
	exchange processes (heat conduction, vapour diffusion, short-wave and long-wave radiation,
	wind-driven rain), each switched by a check box that maps to one interface flag, with their
	coefficients.
*/
class KorInterfaceEditWidgetOutdoorUserData : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetOutdoorUserData(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetOutdoorUserData() override;

	/*! Appends the presets of the outdoor surface coefficients that every outdoor model page offers:
		convective heat transfer, vapour transfer, sd-value, solar absorption and emissivity. */
	static void addSurfacePresets(QComboBox * hc, QComboBox * vapor, QComboBox * sd, QComboBox * absorption,
		QComboBox * emissivity);

	/*! The vapour transfer coefficient in s/m that a page shows for an interface without one: for
		one stored before the coefficient a run takes then (the solver's own), for a new one the
		typical value of the presets. */
	static double defaultVaporTransferCoefficient(bool storedBefore);

	void populateUi(const KORVINA::Interface & iface) override;
	void storeInterface(KORVINA::Interface & iface) override;
	bool checkInput() override;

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

	Ui::KorInterfaceEditWidgetOutdoorUserData *	m_ui;
	/*! h_c, h_r and the effective coefficient. */
	KorOutdoorHeatTransfer					m_heatTransfer;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *					m_interface = nullptr;
};

#endif // KorInterfaceEditWidgetOutdoorUserDataH
