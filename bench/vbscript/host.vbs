' A host object reached through the dispatch interface: a method and a read-write property.
Function Run(n)
  Dim i
  For i = 1 To n
    Host.Add i Mod 10
    If Host.Value > 1000 Then
      Host.Value = Host.Value - 1000
    End If
  Next
  Run = Host.Value & " " & Host.Calls
End Function
