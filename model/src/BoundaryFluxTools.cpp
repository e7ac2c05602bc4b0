#include <KORVINA_MODEL/BoundaryFluxTools.h>

#include <ZEK/MathFunctions.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>
#include <ZEK/MessageRouter.h>

#include <KORVINA_MODEL/Element.h>
#include <KORVINA_MODEL/ModelImpl.h>
#include <KORVINA_MODEL/QuantityKey.h>

namespace KORVINA_MODEL {

bool BoundaryFluxTools::simulationFlag(int initFlag) {
	const ModelImpl * model = currentModel();
	if (model == nullptr || initFlag < 0 || initFlag >= KORVINA::Init::NUM_F)
		return false;
	const ZEK::Flag & flag = model->m_project.m_init.m_flags[initFlag];
	return !flag.name.empty() && flag.state;
}


double BoundaryFluxTools::isothermalReferenceTemperature() {
	const ModelImpl * model = currentModel();
	return model != nullptr ? model->m_project.m_init.m_para[KORVINA::Init::P_IsothermalTRef].value : 293.15;
}


bool BoundaryFluxTools::energyBalance() {
	const ModelImpl * model = currentModel();
	return model != nullptr && (model->m_balanceFlags & BE_ENERGY) != 0;
}


double BoundaryFluxTools::elementWidth(const Element & element, int direction) {
	const ModelImpl * model = currentModel();
	if (model == nullptr)
		return 0;
	const KORVINA::Disc & disc = model->m_project.m_disc;
	const std::vector<double> * steps = nullptr;
	unsigned int index = 0;
	switch (direction) {
		case 0 : steps = &disc.XSteps.m_data; index = element.m_i; break;
		case 1 : steps = &disc.YSteps.m_data; index = element.m_j; break;
		case 2 : steps = &disc.ZSteps.m_data; index = element.m_k; break;
		default : return 0;
	}
	return index < steps->size() ? (*steps)[index] : 0.0;
}


double BoundaryFluxTools::overfillingFactor(double thetaL, double thetaEff, double width, const char * message,
											const char * location)
{
	const double f = ZEK::smoothStep(thetaEff - thetaL, width);
	if (f < 1 && ZEK::MessageRouter::instance().active()->m_consoleVerbosity >= 4)
		ZEK::postFormattedMessage(ZEK::MessageFormatter(message).arg(thetaL).arg(thetaEff),
								  ZEK::MessageType::Warning, location, 4);
	return f;
}

} // namespace KORVINA_MODEL
