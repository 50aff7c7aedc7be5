Class C
  Public V
  Sub Bump(x) : V = V + x : End Sub
End Class
Dim o, i, h
Set o = New C
For i = 1 To 5
  If i Mod 2 = 0 Then o.Bump i Else Host.ShowMessage i
  Set h = Host
  h.Value = h.Value + i
  Set h = o
Next
On Error Resume Next
Host.Missing 1
x = o.Nope
Set o = Nothing
o.Bump 1
