#include <KORVINA_MODEL/ModelImpl.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <ZEK/Exception.h>
#include <ZEK/MessageFormatter.h>
#include <ZEK/MessageHandler.h>

#include <KORVINA/BoundaryCond.h>
#include <KORVINA/ContactCond.h>

#include <KORVINA_MODEL/AbstractModuleBCFlux.h>
#include <KORVINA_MODEL/ModuleBCFluxHeatConduction.h>

namespace KORVINA_MODEL {

namespace {

// the messages belong to the quantity set-up that this step opens
const char * const FUNC_ID = "[ModelImpl::setupQuantities]";

void progress(const ZEK::MessageFormatter & msg) {
	ZEK::postFormattedMessage(msg, ZEK::MessageType::Progress, FUNC_ID, 1);
}

const ModuleBCFluxHeatConduction::ModelData * pipeData(const KORVINA::Interface & iface) {
	return dynamic_cast<const ModuleBCFluxHeatConduction::ModelData *>(iface.m_modelData.get());
}

bool contains(const std::vector<std::string> & list, const std::string & name) {
	return std::find(list.begin(), list.end(), name) != list.end();
}

/*! True when the names of every chain occur in the pipe list in chain order. */
bool inFlowOrder(const std::vector<std::vector<std::string> > & chains, const std::vector<std::string> & pipes) {
	for (const std::vector<std::string> & chain : chains) {
		std::vector<std::string>::const_iterator from = pipes.begin();
		for (const std::string & name : chain) {
			from = std::find(from, pipes.end(), name);
			if (from == pipes.end())
				return false;
		}
	}
	return true;
}

/*! Puts the interfaces named in order first (in that order), all others after them in their
	previous order. Interfaces are moved, so each keeps its own model data (also when two
	interfaces share a name). */
void sortInterfaces(std::vector<KORVINA::Interface> & interfaces, const std::vector<std::string> & order) {
	std::vector<bool> placed(interfaces.size(), false);
	std::vector<KORVINA::Interface> sorted;
	sorted.reserve(interfaces.size());
	for (const std::string & name : order) {
		for (std::size_t i = 0; i < interfaces.size(); ++i) {
			if (!placed[i] && interfaces[i].m_name == name) {
				sorted.push_back(std::move(interfaces[i]));
				placed[i] = true;
				break;
			}
		}
	}
	for (std::size_t i = 0; i < interfaces.size(); ++i) {
		if (!placed[i])
			sorted.push_back(std::move(interfaces[i]));
	}
	interfaces.swap(sorted);
}

} // namespace


void ModelImpl::setupAuxiliaryModelData() {
	progress(ZEK::MessageFormatter("\n"));
	progress(ZEK::MessageFormatter("Creating auxiliary model data\n"));
	ZEK::MessageIndentor indent;

	KORVINA::Conditions & conditions = m_project.m_conditions;
	std::vector<KORVINA::Interface> & interfaces = conditions.m_interfaces;

	// per-interface data of the boundary-flux modules; one creator per interface
	for (std::unique_ptr<AbstractModuleFlux> & module : m_fluxModules) {
		AbstractModuleBCFlux * bcModule = dynamic_cast<AbstractModuleBCFlux *>(module.get());
		if (bcModule == nullptr)
			continue;
		for (KORVINA::Interface & iface : interfaces) {
			std::unique_ptr<KORVINA::Interface::ModelData> data(bcModule->createModelData(iface));
			if (!data)
				continue;
			if (iface.m_modelData)
				throw ZEK::Exception(ZEK::MessageFormatter("Interface '%1' has multiple BC assigned that require "
														   "auxiliary model data structures.").arg(iface.m_name), FUNC_ID);
			iface.m_modelData = std::move(data);
		}
	}

	// pipe sections and the upstream sections that feed them
	std::vector<std::string> pipes;			// names of the pipe interfaces, project order
	std::vector<std::string> downstream;	// interfaces that name an upstream interface
	std::vector<std::string> upstream;		// the names they refer to, same order
	std::map<std::string, std::string> successor;
	for (const KORVINA::Interface & iface : interfaces) {
		const ModuleBCFluxHeatConduction::ModelData * data = pipeData(iface);
		if (data == nullptr)
			continue;
		pipes.push_back(iface.m_name);
		if (data->m_upstreamInterface.empty())
			continue;
		if (data->m_upstreamInterface == iface.m_name)
			throw ZEK::Exception(ZEK::MessageFormatter("Interface '%1' has pipe connection to itself.")
								 .arg(iface.m_name), FUNC_ID);
		downstream.push_back(iface.m_name);
		upstream.push_back(data->m_upstreamInterface);
		successor[data->m_upstreamInterface] = iface.m_name;
	}

	// vapour-diffusion conditions reach the foil they name
	for (KORVINA::BoundaryCond & bc : conditions.m_boundaryConditions) {
		if (bc.m_type != KORVINA::BoundaryCond::BT_VaporDiffusion || bc.m_contactConditionName.empty())
			continue;
		for (const KORVINA::ContactCond & cc : conditions.m_contactConditions) {
			if (cc.m_name != bc.m_contactConditionName)
				continue;
			if (cc.m_type == KORVINA::ContactCond::CT_Foil || cc.m_type == KORVINA::ContactCond::CT_FoilAdaptive)
				bc.m_contactCond = &cc;
			break;
		}
	}

	if (downstream.size() < 2)
		return;

	for (std::size_t i = 0; i < upstream.size(); ++i) {
		if (std::find(upstream.begin(), upstream.begin() + static_cast<std::ptrdiff_t>(i), upstream[i]) !=
			upstream.begin() + static_cast<std::ptrdiff_t>(i))
		{
			throw ZEK::Exception(ZEK::MessageFormatter("Interface pipe connection '%1' is connected twice.")
								 .arg(upstream[i]), FUNC_ID);
		}
	}

	std::vector<std::string> starts;
	for (const std::string & name : upstream) {
		if (!contains(downstream, name))
			starts.push_back(name);
	}
	if (starts.empty())
		throw ZEK::Exception("Interface pipe connection loop detected.", FUNC_ID);
	for (const std::string & start : starts) {
		if (!contains(pipes, start))
			throw ZEK::Exception(ZEK::MessageFormatter("Interface pipe connection '%1' is not a valid connection.")
								 .arg(start), FUNC_ID);
	}

	std::vector<std::vector<std::string> > chains;
	for (const std::string & start : starts) {
		std::vector<std::string> chain(1, start);
		for (auto next = successor.find(start); next != successor.end(); next = successor.find(next->second)) {
			// interfaces sharing a name can close a chain into a loop: refuse instead of walking on
			if (contains(chain, next->second))
				throw ZEK::Exception("Pipe connection not valid", FUNC_ID);
			chain.push_back(next->second);
		}
		chains.push_back(chain);
	}

	progress(ZEK::MessageFormatter("\n"));
	for (std::size_t j = 0; j < chains.size(); ++j) {
		std::string names;
		for (const std::string & name : chains[j])
			names += name + " - ";
		progress(ZEK::MessageFormatter("Interface pipe connection '%1' : %2 .\n").arg(j + 1).arg(names));
	}

	if (!inFlowOrder(chains, pipes)) {
		progress(ZEK::MessageFormatter("Pipes not sorted correctly. Will be sorted now.\n"));
		std::vector<std::string> order;
		for (const std::vector<std::string> & chain : chains)
			order.insert(order.end(), chain.begin(), chain.end());
		sortInterfaces(interfaces, order);
		progress(ZEK::MessageFormatter("Pipes not sorted correctly. Will be sorted now.\n"));
	}
}

} // namespace KORVINA_MODEL
