import { AppUxProvider } from "./prompts/AppUxProvider";
import { WorkspaceServicesProvider } from "./services/WorkspaceServicesProvider";
import type { WorkspaceServices } from "./services/workspaceServices";
import { Workspace } from "./Workspace";

/** The whole front end over the live objects made at start-up. */
export function App({ services }: { services: WorkspaceServices }) {
  return (
    <WorkspaceServicesProvider services={services}>
      <AppUxProvider>
        <Workspace />
      </AppUxProvider>
    </WorkspaceServicesProvider>
  );
}
