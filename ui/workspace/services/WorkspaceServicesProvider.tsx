// Hands the workspace's live objects to the components and hooks below it.
import { createContext, useContext, type ReactNode } from "react";
import type { WorkspaceServices } from "./workspaceServices";

const WorkspaceServicesContext = createContext<WorkspaceServices | null>(null);

/** Makes the services available to everything rendered inside it. */
export function WorkspaceServicesProvider({
  services,
  children,
}: {
  services: WorkspaceServices;
  children: ReactNode;
}) {
  return <WorkspaceServicesContext.Provider value={services}>{children}</WorkspaceServicesContext.Provider>;
}

/** The workspace's live objects, for a component or hook inside `WorkspaceServicesProvider`. */
export function useWorkspaceServices(): WorkspaceServices {
  const services = useContext(WorkspaceServicesContext);
  if (!services) throw new Error("useWorkspaceServices must be used inside WorkspaceServicesProvider");
  return services;
}
