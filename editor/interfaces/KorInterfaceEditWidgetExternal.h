#ifndef KorInterfaceEditWidgetExternalH
#define KorInterfaceEditWidgetExternalH

#include "KorInterfaceEditWidgetBase.h"

namespace Ui {
	class KorInterfaceEditWidgetExternal;
}

/*! Page of interfaces coupled to an external model (FMU): selects the kind of quantity exchange. */
class KorInterfaceEditWidgetExternal : public KorInterfaceEditWidgetBase {
	Q_OBJECT
public:
	explicit KorInterfaceEditWidgetExternal(QWidget * parent = nullptr);
	~KorInterfaceEditWidgetExternal() override;

	/*! Remembers the interface and selects its FMU kind (any kind but thermal is hygrothermal). */
	void populateUi(const KORVINA::Interface & iface) override;
	/*! Writes the selected FMU kind. */
	void storeInterface(KORVINA::Interface & iface) override;
	/*! Always true. */
	bool checkInput() override;

private slots:
	void on_radioButtonFMIThermal_toggled(bool checked);

private:
	Ui::KorInterfaceEditWidgetExternal *	m_ui;
	/*! The interface last given to populateUi() (not owned). */
	const KORVINA::Interface *				m_interface = nullptr;
};

#endif // KorInterfaceEditWidgetExternalH
